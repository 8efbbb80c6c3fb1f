# Prints the themes that mate-screensaver lists, one desktop file id a line: the entries of
# its menu, read through the same library it reads them with.
import gi

gi.require_version("MateMenu", "2.0")
from gi.repository import MateMenu

tree = MateMenu.Tree.new("mate-screensavers.menu", MateMenu.TreeFlags.NONE)
tree.load_sync()
entries = tree.get_root_directory().iter()
while (kind := entries.next()) != MateMenu.TreeItemType.INVALID:
    if kind == MateMenu.TreeItemType.ENTRY:
        print(entries.get_entry().get_desktop_file_id())
