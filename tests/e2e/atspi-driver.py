#!/usr/bin/python3
"""Drives an application's windows through AT-SPI, the way assistive technology does.

  atspi-driver.py windows APP           the names of APP's showing windows, one a line
  atspi-driver.py role APP WINDOW       WINDOW's own role ("frame", "dialog")
  atspi-driver.py dump APP WINDOW       WINDOW's accessible objects: role, name, states
  atspi-driver.py press APP WINDOW NAME performs the first action of the object named NAME
  atspi-driver.py state APP WINDOW NAME  "checked" or "unchecked", then "enabled" or "disabled"
  atspi-driver.py description APP WINDOW NAME   the object's accessible description
  atspi-driver.py relations APP WINDOW NAME     the object's relations: "type<TAB>target" lines
  atspi-driver.py centre APP WINDOW NAME the object's centre on the screen, in pixels: "X Y"
  atspi-driver.py set-value APP WINDOW NAME VALUE   sets a slider's value
  atspi-driver.py popup APP WINDOW NAME presses the button NAME; done once its popup (a menu or
                                        a dialog named as the button) shows
  atspi-driver.py choose APP WINDOW NAME ITEM   the same, then performs the first action of the
                                        popup's item ITEM (a list's row: selects it)

Exits 1 when the application, window or object is not there (yet), or no popup shows within
ten seconds.
"""
import sys

import pyatspi
from gi.repository import GLib

MENU_PATIENCE_MS = 10000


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


def named(window_found, name):
    for accessible in descendants(window_found):
        if accessible.name == name and showing(accessible):
            return accessible
    return None


def pop_up(button, item_name):
    """Presses the button and waits for the menu it pops up: a popup is no window's child, so
    assistive technology learns of it as it shows. Then presses the item, when one is named."""
    outcome = []

    def showing_changed(event):
        menu = event.source
        if (event.detail1 != 1 or menu.getRoleName() not in ("popup menu", "dialog")
                or menu.name != button.name):
            return
        found = item_name is None
        for item in descendants(menu):
            if not found and item.name == item_name:
                item.queryAction().doAction(0)
                found = True
        outcome.append(found)
        pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(showing_changed, "object:state-changed:showing")
    GLib.idle_add(lambda: button.queryAction().doAction(0) and False)
    GLib.timeout_add(MENU_PATIENCE_MS, give_up)
    pyatspi.Registry.start()
    return 0 if outcome and outcome[0] else 1


def act(command, accessible, rest):
    if command == "state":
        states = accessible.getState()
        print("checked" if states.contains(pyatspi.STATE_CHECKED) else "unchecked")
        print("enabled" if states.contains(pyatspi.STATE_ENABLED) else "disabled")
    elif command == "description":
        print(accessible.description)
    elif command == "relations":
        for relation in accessible.getRelationSet():
            for index in range(relation.getNTargets()):
                print("%s\t%s" % (pyatspi.relationToString(relation.getRelationType()),
                                   relation.getTarget(index).name))
    elif command == "centre":
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("%d %d" % (extents.x + extents.width // 2, extents.y + extents.height // 2))
    elif command == "set-value":
        accessible.queryValue().currentValue = float(rest[0])
    elif command in ("popup", "choose"):
        return pop_up(accessible, rest[0] if rest else None)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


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
    if command == "role":
        print(found.getRoleName())
        return 0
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
    accessible = named(found, arguments[3])
    if accessible is None:
        return 1
    return act(command, accessible, arguments[4:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
