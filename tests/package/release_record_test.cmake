# The release record read as the package build reads it: dates of a fixture record against the
# calendar (leap days, the century years), the versions an entry is made for, the changelog's
# line length and XML's special characters.
#   cmake -DSOURCE_DIR=<the source tree> -DWORK_DIR=<a scratch folder> -P release_record_test.cmake
include(${SOURCE_DIR}/app/linux/release_record.cmake)

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}:\n  got      [${actual}]\n  expected [${expected}]")
  endif()
endfunction()

# version, date, and the date as the changelog must write it (from `date -u -R`).
set(cases
    "9.0.0|2400-02-29|Tue, 29 Feb 2400 00:00:00 +0000"
    "8.0.0|2100-03-01|Mon, 01 Mar 2100 00:00:00 +0000"
    "7.0.0|2099-12-31|Thu, 31 Dec 2099 00:00:00 +0000"
    "6.0.0|2026-12-16|Wed, 16 Dec 2026 00:00:00 +0000"
    "5.0.0|2024-02-29|Thu, 29 Feb 2024 00:00:00 +0000"
    "4.0.0|2000-03-01|Wed, 01 Mar 2000 00:00:00 +0000"
    "3.0.0|2000-02-29|Tue, 29 Feb 2000 00:00:00 +0000"
    "2.0.0|1970-01-01|Thu, 01 Jan 1970 00:00:00 +0000")
set(record "# a comment line\n")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 version)
  list(GET fields 1 date)
  string(APPEND record "${version}  ${date}  Release ${version}.\n")
endforeach()
# The last entry's text is long enough to wrap, and has the characters XML escapes.
string(APPEND record "1.0.0  1969-12-31  Snow & stars <over> the city: a first release whose "
       "words run on well past the eighty columns a Debian changelog line may fill, and so on.\n")
file(WRITE ${WORK_DIR}/releases.txt "${record}")
file(WRITE ${WORK_DIR}/entry.in "@FROSTLUME_ENTRY_VERSION@ @FROSTLUME_ENTRY_DATE@\n@FROSTLUME_ENTRY_ITEM@\n")

# Every version's date, from one that is not the newest: the newer lines are left out.
frostlume_read_release_record(${WORK_DIR}/releases.txt 8.0.0 ${WORK_DIR}/entry.in)
expect("release date" "${FROSTLUME_RELEASE_DATE}" "2100-03-01")
expect("release epoch" "${FROSTLUME_RELEASE_EPOCH}" "4107542400")  # date -u -d 2100-03-01 +%s
string(FIND "${FROSTLUME_CHANGELOG_ENTRIES}" "9.0.0" newer)
expect("a newer version's entry" "${newer}" "-1")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 version)
  list(GET fields 2 changelog_date)
  if(NOT version STREQUAL "9.0.0")
    string(FIND "${FROSTLUME_CHANGELOG_ENTRIES}" "${version} ${changelog_date}\n" at)
    if(at EQUAL -1)
      message(SEND_ERROR "no entry \"${version} ${changelog_date}\" in\n${FROSTLUME_CHANGELOG_ENTRIES}")
    endif()
  endif()
endforeach()
# Newest first.
string(FIND "${FROSTLUME_CHANGELOG_ENTRIES}" "8.0.0" first)
string(FIND "${FROSTLUME_CHANGELOG_ENTRIES}" "1.0.0" last)
if(NOT first LESS last)
  message(SEND_ERROR "the entries are not newest first:\n${FROSTLUME_CHANGELOG_ENTRIES}")
endif()

string(REPLACE "\n" ";" lines "${FROSTLUME_CHANGELOG_ENTRIES}")
foreach(line ${lines})
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(SEND_ERROR "a changelog line of ${length} characters: ${line}")
  endif()
endforeach()
string(FIND "${FROSTLUME_CHANGELOG_ENTRIES}"
       "  * Snow & stars <over> the city: a first release whose words run on well past\n    the eighty"
       wrapped)
if(wrapped EQUAL -1)
  message(SEND_ERROR "the long item is not wrapped as a changelog item:\n${FROSTLUME_CHANGELOG_ENTRIES}")
endif()
string(FIND "${FROSTLUME_METAINFO_RELEASES}"
       "<release version=\"1.0.0\" date=\"1969-12-31\">" old_release)
string(FIND "${FROSTLUME_METAINFO_RELEASES}" "<p>Snow &amp; stars &lt;over&gt; the city:" escaped)
if(old_release EQUAL -1 OR escaped EQUAL -1)
  message(SEND_ERROR "the AppStream releases lack 1.0.0 or its escaped text:\n${FROSTLUME_METAINFO_RELEASES}")
endif()

# A version without a line stops the build.
file(WRITE ${WORK_DIR}/missing.cmake
     "include(${SOURCE_DIR}/app/linux/release_record.cmake)\n"
     "frostlume_read_release_record(${WORK_DIR}/releases.txt 8.1.0 ${WORK_DIR}/entry.in)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/missing.cmake
                RESULT_VARIABLE missing_result ERROR_VARIABLE missing_error)
# CMake wraps a long message where it likes: the words are compared, not the lines.
string(REGEX REPLACE "[ \n]+" " " missing_words "${missing_error}")
if(missing_result EQUAL 0 OR NOT missing_words MATCHES "no line for version 8\\.1\\.0")
  message(SEND_ERROR "a version missing from the record was not refused: ${missing_error}")
endif()
