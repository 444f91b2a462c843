#!/usr/bin/python3
"""Drives an application's windows through AT-SPI, the way assistive technology does.

  atspi-driver.py windows APP           the names of APP's showing windows, one a line
  atspi-driver.py dump APP WINDOW       WINDOW's accessible objects: role, name, states
  atspi-driver.py press APP WINDOW NAME performs the first action of the object named NAME

Exits 1 when the application, window or object is not there (yet).
"""
import sys

import pyatspi


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def window(app_name, window_name):
    app = application(app_name)
    for candidate in app or []:
        if candidate is not None and candidate.name == window_name and showing(candidate):
            return candidate
    return None


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def describe(accessible):
    states = [pyatspi.stateToString(state) for state in accessible.getState().getStates()]
    return "\t".join([accessible.getRoleName(), accessible.name, ",".join(states)])


def main(arguments):
    command = arguments[0]
    if command == "windows":
        app = application(arguments[1])
        if app is None:
            return 1
        for candidate in app:
            if candidate is not None and showing(candidate):
                print(candidate.name)
        return 0
    found = window(arguments[1], arguments[2])
    if found is None:
        return 1
    if command == "dump":
        for accessible in descendants(found):
            print(describe(accessible))
        return 0
    if command == "press":
        for accessible in descendants(found):
            if accessible.name == arguments[3]:
                accessible.queryAction().doAction(0)
                return 0
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
