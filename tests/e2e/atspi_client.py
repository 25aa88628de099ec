"""What a screen reader finds of a program over AT-SPI, asked as the session's client asks:
through the registry (at-spi2-registryd) on the accessibility bus that the session bus's
org.a11y.Bus names. Run with the session's environment:

  atspi_client.py PID   ->  one JSON list on stdout: each top-level accessible of the program
                            with that process id, {"name", "role", "description", "showing"};
                            an empty list while the registry does not know the program
"""

import json
import sys

import pyatspi


def main():
    pid = int(sys.argv[1])
    found = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != pid:
            continue
        for child in application:
            if child is None:
                continue
            found.append({"name": child.name, "role": child.getRoleName(),
                          "description": child.description,
                          "showing": child.getState().contains(pyatspi.STATE_SHOWING)})
    print(json.dumps(found))


if __name__ == "__main__":
    main()
