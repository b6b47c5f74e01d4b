#!/usr/bin/python3
"""Prints the AT-SPI tree of Verbarium's windows, as a screen reader sees it, and exits 1 when an
interactive control has no accessible name. Run by scripts/atspi-check.sh inside a D-Bus session."""
import sys
import time

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_TREE,
}
# Cells and rows of large tables are not walked: their headers and names are the table's.
SKIP_CHILDREN = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST}


def labels_of(node):
    """The names of the labels a control is labelled by (a label's buddy), as Orca reads them."""
    names = []
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    names.append(relation.getTarget(i).name or "")
    except Exception:
        pass
    return [n for n in names if n.strip()]


def walk(node, depth, unnamed):
    try:
        role = node.getRole()
        name = node.name or ""
        desc = node.description or ""
        states = node.getState()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 1:
        return
    line = "  " * depth + node.getRoleName()
    if name:
        line += ' "' + name + '"'
    if desc:
        line += " — " + desc
    if states.contains(pyatspi.STATE_CHECKABLE):
        line += " [checked]" if states.contains(pyatspi.STATE_CHECKED) else " [checkable]"
    labels = labels_of(node)
    if labels:
        line += " [labelled by " + ", ".join('"' + l + '"' for l in labels) + "]"
    if role in INTERACTIVE and not name.strip() and not labels:
        line += "   <-- NO NAME"
        unnamed.append(node.getRoleName())
    if role in SKIP_CHILDREN:
        line += " (%d children)" % node.childCount
        try:
            table = node.queryTable()
            heads = [table.getColumnDescription(c) or (table.getColumnHeader(c).name
                     if table.getColumnHeader(c) else "") for c in range(table.nColumns)]
            line += " headers: " + ", ".join(h for h in heads if h)
        except Exception:
            pass
    print(line)
    if role in SKIP_CHILDREN:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, unnamed)


def find_button(node, name):
    try:
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and name in (node.name or ""):
            return node
        for i in range(node.childCount):
            found = find_button(node.getChildAtIndex(i), name)
            if found is not None:
                return found
    except Exception:
        pass
    return None


def main():
    args = sys.argv[1:]
    press = None
    if len(args) >= 2 and args[0] == "--press":
        press = args[1]
        args = args[2:]
    wanted = args[0] if args else "verbarium"
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        apps = [a for a in desktop if a is not None and wanted in (a.name or "").lower()]
        if apps:
            break
        time.sleep(0.2)
    else:
        print("no application named %s on the accessibility bus" % wanted)
        return 2
    if press:
        # A modal dialog opens inside the button's handler: clicked as a user would, by its place.
        import subprocess
        button = None
        for app in apps:
            button = button or find_button(app, press)
        if button is None:
            print("no button named %s" % press)
            return 2
        box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "1"], check=True)
        time.sleep(2)
    unnamed = []
    for app in apps:
        walk(app, 0, unnamed)
    print()
    print("interactive controls without a name: %d %s" % (len(unnamed), ", ".join(unnamed)))
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
