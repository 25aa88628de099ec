# The version's own record (releases.txt at the top of the source tree): every date the package
# carries comes from its line there, never from the clock.

# Days from 1970-01-01 to the civil date year-month-day, for any date of the Gregorian calendar
# from year 0 on: the year is counted from March, so the leap day falls at its end.
function(frostlume_days_from_civil year month day out)
  math(EXPR y "${year} - 1 + (${month} + 9) / 12")
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# Escapes text for an XML element's content.
function(frostlume_xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The words of text as a Debian changelog item: "  * " before the first line, four spaces before
# the others, no line longer than 80 characters.
function(frostlume_changelog_item text out)
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(item "")
  set(line "  *")
  foreach(word ${words})
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 80 AND NOT line STREQUAL "    ")
      string(APPEND item "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${item}${line}" PARENT_SCOPE)
endfunction()

# Reads the record and sets, for the version and those before it:
#   FROSTLUME_RELEASE_DATE       the version's date, YYYY-MM-DD
#   FROSTLUME_RELEASE_EPOCH      its midnight (UTC) in seconds since 1970, for SOURCE_DATE_EPOCH
#   FROSTLUME_CHANGELOG_ENTRIES  the Debian changelog, one entry a version, newest first
#   FROSTLUME_METAINFO_RELEASES  the AppStream <release> elements, newest first
# The changelog's entries are written by entry_template (its @...@ names: version, date, item).
function(frostlume_read_release_record record version entry_template)
  file(STRINGS ${record} lines REGEX "^[0-9]")
  file(READ ${entry_template} template)
  set(weekdays Thu Fri Sat Sun Mon Tue Wed)  # 1970-01-01 was a Thursday
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(found FALSE)
  set(entries "")
  set(releases "")
  foreach(line ${lines})
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])[ \t]+(.+)$")
      message(FATAL_ERROR "${record}: not \"VERSION YYYY-MM-DD what it brought\": ${line}")
    endif()
    set(line_version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    set(what "${CMAKE_MATCH_5}")
    if(line_version STREQUAL version)
      set(found TRUE)
    endif()
    if(NOT found)
      continue()  # a version after the one being built
    endif()
    # Leading zeros would read as octal in some CMake versions' math().
    string(REGEX REPLACE "^0" "" month_number ${month})
    string(REGEX REPLACE "^0" "" day_number ${day})
    frostlume_days_from_civil(${year} ${month_number} ${day_number} days)
    math(EXPR weekday "(${days} % 7 + 7) % 7")
    math(EXPR month_index "${month_number} - 1")
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${month_index} month_name)
    if(line_version STREQUAL version)
      set(FROSTLUME_RELEASE_DATE "${year}-${month}-${day}" PARENT_SCOPE)
      math(EXPR epoch "${days} * 86400")
      set(FROSTLUME_RELEASE_EPOCH ${epoch} PARENT_SCOPE)
    endif()

    set(FROSTLUME_ENTRY_VERSION ${line_version})
    set(FROSTLUME_ENTRY_DATE "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
    frostlume_changelog_item("${what}" FROSTLUME_ENTRY_ITEM)
    string(CONFIGURE "${template}" entry @ONLY)
    if(entries)
      string(APPEND entries "\n")
    endif()
    string(APPEND entries "${entry}")

    frostlume_xml_text("${what}" what_xml)
    string(APPEND releases
           "    <release version=\"${line_version}\" date=\"${year}-${month}-${day}\">\n"
           "      <description>\n        <p>${what_xml}</p>\n      </description>\n"
           "    </release>\n")
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${record} has no line for version ${version}: give it one, with the "
                        "day it is released")
  endif()
  set(FROSTLUME_CHANGELOG_ENTRIES "${entries}" PARENT_SCOPE)
  set(FROSTLUME_METAINFO_RELEASES "${releases}" PARENT_SCOPE)
endfunction()
