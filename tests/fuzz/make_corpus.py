#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the fixtures the native tests use."""
import os
import pathlib

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent

def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")

example_tree = crlf("""{
    "fileList": [
        {
            "backupFilePath": "",
            "isActive": true,
            "isEdited": false,
            "isReadOnly": false,
            "name": "a.txt",
            "order": 0,
            "path": "C:\\\\a.txt",
            "session": 0,
            "view": 0
        }
    ],
    "folderList": [
        {
            "fileList": [
                {
                    "backupFilePath": "",
                    "isActive": false,
                    "isEdited": false,
                    "isReadOnly": false,
                    "name": "b.txt",
                    "order": 2,
                    "path": "C:\\\\b.txt",
                    "session": 0,
                    "view": 0
                }
            ],
            "folderList": [],
            "isExpanded": true,
            "name": "New Folder",
            "order": 1,
            "path": ""
        }
    ],
    "isExpanded": false,
    "name": "",
    "order": -1,
    "path": ""
}""")
empty_tree = '{"fileList":[],"folderList":[],"isExpanded":false,"name":"","order":-1,"path":""}'
broken_tree = ('{"fileList":[{"order":3,"name":"a","path":"C:\\\\a"},{"order":3,"name":"b","path":"b"}],'
               '"folderList":[{"order":-2,"name":"F","fileList":[{"order":7,"name":"c","path":"C:\\\\c"}]}]}')
typed_tree = '{"fileList":[{"order":"1","name":5,"view":1.5,"isActive":1}],"folderList":{},"x":[1,{"y":null}]}'
unicode_tree = '\ufeff{"fileList":[{"order":0,"name":"caf\u00e9 \\u2713","path":"C:\\\\d\\\\caf\\u00e9.txt"}]}'

session = ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<NotepadPlus>\n"
           "    <Session activeView=\"0\">\n        <mainView activeIndex=\"1\">\n"
           "            <File firstVisibleLine=\"0\" lang=\"None (Normal Text)\" "
           "filename=\"C:\\d\\Tom &amp; Jerry.txt\" userReadOnly=\"no\" backupFilePath=\"\">\n"
           "                <Mark line=\"3\" />\n            </File>\n"
           "            <File lang=\"None\" filename=\"C:\\d\\caf&#233;.txt\" userReadOnly=\"yes\" />\n"
           "            <File filename=\"new 1\" backupFilePath=\"C:\\bk\\new 1@2024-01-01_101010\" />\n"
           "            <File filename=\"C:\\d\\old.gone\" />\n"
           "        </mainView>\n        <subView activeIndex=\"0\">\n"
           "            <File filename=\"C:\\d\\b.txt\" />\n"
           "            <File filename=\"\\\\server\\share\\c.txt\" userReadOnly=\"true\" />\n"
           "        </subView>\n    </Session>\n    <FileBrowser latestSelectedItem=\"\" />\n"
           "</NotepadPlus>\n")
small_session = ('<NotepadPlus><Session activeView="1"><mainView activeIndex="0">'
                 '<File filename="C:\\a.txt"/></mainView><subView activeIndex="0">'
                 '<File filename="C:\\b.txt"/></subView></Session></NotepadPlus>')

config = """// written by hand
{
  "fontSize": 10, "overrideShortcuts": false,
  "Settings dialog placement": [120, 80, 620, 540],
  "Rename dialog placement": [-300, 10.5, 2147483647, 400],
  "Rename dialog placement DPI": 144, "Settings dialog placement DPI": -1,
  "*ConfigurationFor*": "Quorvel",
  "QuorvelTabSelected": true,
  "fontFamily": "Segoe UI"
}"""
config_merge = """{
  "*ConfigurationFor*": "Quorvel",
  "zeta": {"nested": [1, "two", null], "deep": {"x": null, "y": "\u00dcn\u00efcode \u2713"}},
  "gone": null,
  "fontFamily": null
}"""

open_docs = "0*C:\\a.txt\n0-new 1\n1-C:\\a.txt\n1*C:\\d\\b.txt\n"

def language(name):
    return (root / "src/resources/localization" / name).read_text(encoding="utf-8")

host_language = """<NotepadPlus><Native-Langue name="Deutsch"><Menu><Main>
    <Entries><Item id="44095" name="not a command"/></Entries>
    <Commands>
      <Item id="44095" name="&amp;N\u00e4chster Tab"/>
      <Item id="44096" name="old"/><Item id="44096" name="Vorheriger Tab"/>
      <Item id="44097"/>
    </Commands></Main></Menu></Native-Langue></NotepadPlus>"""
shortcuts = ('<NotepadPlus><InternalCommands><Shortcut id="41003" Ctrl="yes" Alt="no" Shift="yes" Key="87"/>'
             '<Shortcut id="41001" Key="0x4E"/><Shortcut id="7" Key="x"/></InternalCommands></NotepadPlus>')

places = crlf("""{
    "places": [
        {
            "after": "b.txt",
            "folders": [
                "Work",
                "Sub"
            ],
            "path": "C:\\\\docs\\\\a.txt"
        },
        {
            "folders": [
                "Work"
            ],
            "path": "C:\\\\docs\\\\c.txt"
        }
    ]
}""")
doubled_places = ('{"places": [{"path": "C:\\\\a.txt", "folders": ["A"]}, {"path": "C:\\\\a.txt", '
                  '"folders": ["B"], "after": "x"}], "other": [1, {"deep": null}]}')
wrong_places = '{"places": [{"path": "C:\\\\a.txt", "folders": "Work"}]}'

# The start tree of the tree-edit and reopen targets is
#   a.txt, Work[b.txt, Sub[c.txt], d.txt], Empty[], e.txt
# every document open in the main view. A step of the tree-edit target is a byte naming it and
# the bytes it needs; entries are picked by their index in the order shown among those of the
# step's kind (every entry, the documents or the folders).
def steps(*parts):
    return "".join(chr(b) for part in parts for b in part)

DROP_ON, DROP_ABOVE, DROP_BELOW, ALT_UP, ALT_DOWN, WRAP, UNWRAP, RENAME, SORT, UNDO, REDO, \
    OPEN, REOPEN, CLOSE, CLONE, NEW_OR_SWITCH = range(16)

def rename(folder, name):
    return [RENAME, folder, len(name)] + [ord(c) for c in name]

tree_edit_drops = steps([DROP_ON, 0, 1], [DROP_ABOVE, 7, 0], [DROP_BELOW, 1, 5], [DROP_ON, 3, 6],
                        [DROP_BELOW, 6, 7], [UNDO], [UNDO], [REDO], [ALT_UP, 7], [ALT_DOWN, 0])
tree_edit_folders = steps([WRAP, 0], rename(0, "  Notes\t"), [SORT, 1], [UNWRAP, 2], [WRAP, 3],
                          [SORT, 0], [UNDO], [UNDO], [REDO], rename(1, "z9"), rename(2, " "),
                          [SORT, 0], [UNDO])
tree_edit_editor = steps([CLOSE, 2], [CLOSE, 1], [OPEN, 5], [REOPEN, 0], [CLONE, 0], [DROP_ON, 9, 1],
                         [CLOSE, 5], [NEW_OR_SWITCH, 0], [NEW_OR_SWITCH, 1], [OPEN, 1], [CLOSE, 0],
                         [REOPEN, 0], [UNDO], [REDO], [CLONE, 1])
tree_edit_mixed = steps([CLONE, 0], [WRAP, 5], [CLOSE, 3], [DROP_ABOVE, 2, 0], [OPEN, 6], [SORT, 2],
                        [CLOSE, 4], [UNDO], [REOPEN, 0], [ALT_DOWN, 3], [UNWRAP, 1], [UNDO], [UNDO],
                        [REDO], [DROP_BELOW, 0, 9])

# A step of the folder-reopen target: a byte naming the edit (0-1 drop, 2 move among siblings,
# 3 wrap, 4 unwrap, 5 rename to A, B or C, 6 sort, 7 open a document) and its bytes; then the
# byte that picks the folder whose documents are closed and opened again.
FR_DROP, FR_MOVE, FR_WRAP, FR_UNWRAP, FR_RENAME, FR_SORT, FR_OPEN = 0, 2, 3, 4, 5, 6, 7
folder_reopen_plain = steps([0])
folder_reopen_nested = steps([FR_WRAP, 0], [FR_DROP, 0, 1, 0], [FR_OPEN, 5], [FR_DROP, 7, 2, 2],
                             [FR_WRAP, 3], [FR_MOVE, 4, 1], [0])
folder_reopen_names = steps([FR_RENAME, 0, 1], [FR_RENAME, 1, 1], [FR_WRAP, 1], [FR_RENAME, 2, 1],
                            [FR_SORT, 0], [FR_OPEN, 6], [FR_DROP, 8, 1, 2], [1])

reopen_places = crlf("""{
    "places": [
        {
            "after": "c.txt",
            "folders": [
                "Work",
                "Sub"
            ],
            "path": "C:\\\\docs\\\\f.txt"
        },
        {
            "folders": [
                "Work"
            ],
            "path": "C:\\\\docs\\\\g.txt"
        },
        {
            "folders": [
                "Empty"
            ],
            "path": "C:\\\\docs\\\\h.txt"
        },
        {
            "after": "Sub",
            "folders": [
                "Work"
            ],
            "path": "C:\\\\docs\\\\b.txt"
        }
    ]
}""")
reopen_gone = ('{"places": [{"path": "C:\\\\docs\\\\f.txt", "folders": ["Work", "Gone"]}, '
               '{"path": "new 1", "folders": ["Work"]}, '
               '{"path": "C:\\\\docs\\\\g.txt", "folders": ["Work"], "after": "gone.txt"}]}')

names = "\0".join(["file 9", "file 10", "File", "apple", "Zebra", " a1 ", "a01", "\t x \r\n", "caf\u00e9",
                    "x99999999999999999999", "", "v1.10.txt"])
digit_runs = "\0".join(["a0", "a00", "a000", "a", "A0b", "a0B", "a 1", "a01b", "a1b", "9", "09", "0"])

workspace = crlf("""<NotepadPlus>
    <Project name="Work">
        <File name="a.txt" />
        <Folder name="Sub">
            <File name="src\\b.cpp" />
            <Folder name="Empty" />
            <File name="D:\\c.h" />
        </Folder>
        <File name="C:\\Users\\other.txt" />
    </Project>
    <Project name="Second" />
</NotepadPlus>
""")
workspace_names = ('<?xml version="1.0" encoding="UTF-8" ?>\n<NotepadPlus><Project name="Tom &amp; Jerry&apos;s &lt;&quot;x&quot;&gt;">'
                   '<Folder name="caf&#233; \u2713 &#9;"><File name="..\\..\\up.txt"/>'
                   '<File name=".\\x\\..\\\u00f6zet.txt"/></Folder><!-- note --><Other><File name="hidden"/></Other>'
                   '<File name="a.txt"/><File name="C:\\Users\\me\\work\\a.txt"/></Project></NotepadPlus>')
workspace_share = ('\\\\server\\share\\team.workspace\n----\n<NotepadPlus><Project name="P">'
                   '<File name="dir\\a.txt"/><File name="\\\\server\\other\\b.txt"/>'
                   '<File name="\\root.txt"/><File name="x:stream"/></Project></NotepadPlus>')
workspace_root = 'C:\\all.workspace\n----\n<NotepadPlus><Project name=""><Folder name=""/><File name="a"/></Project></NotepadPlus>'
# The import's cases: a document named twice, folders nested on the way to the last one, an empty
# project.
workspace_import = ('C:\\work\\team.xml\n----\n<NotepadPlus><Project name="P"><File name="a.txt"/>'
                    '<Folder name="F"><Folder name="G"><File name="a.txt"/><File name="g\\b.txt"/></Folder></Folder>'
                    '</Project><Project name="Empty"/><Project name="Q"><File name="D:\\c.txt"/></Project></NotepadPlus>')
workspace_faults = '<NotepadPlus><Project name="A"><Folder><File name=""/></Folder></Project></NotepadPlus>'

def joined(*parts):
    return "\n----\n".join(parts)

# The drop target's tree, its drop and its dropped paths, in three parts.
drop_tree = "\x00\x01\x81\x02\x80\x05\x01\xa0\x00\xc3\x02\x83\x1f"
drop_paths = "fC:\\a.txt\nfC:\\B.txt\nfc:\\A.TXT\nf\u00c3\u0087I\u00c3\u0087EK.txt\n"

corpus = {
    "storage": {"example": example_tree, "empty": empty_tree, "broken": broken_tree,
                "typed": typed_tree, "unicode": unicode_tree},
    "session": {"both_views": session, "small": small_session},
    "config": {"hand_written": config, "merge": config_merge,
               "not_ours": '{"*ConfigurationFor*": "Other"}',
               "newer": '{"*ConfigurationFor*": "Quorvel", "*ConfigurationCompatibleVersion*": 2}'},
    "language": {"english": language("english.xml"), "turkish": language("turkish.xml"),
                 "host": host_language, "shortcuts": shortcuts},
    "report": {"example": example_tree, "broken": broken_tree, "text": "caf\u00e9 \u2713 a b~"},
    "integrity": {"example": example_tree, "broken": broken_tree,
                  "program": "\x00\x01\x81\x02\x80\x05\x01\xa0\x00\xc3\x02\x83\x1f",
                  "ends": "\x00\xbf\x80\xa1\x81\xc0\x02\x00\x04"},
    "merge": {"example": joined(example_tree, session, open_docs),
              "small": joined(broken_tree, small_session, "0*C:\\a.txt\n")},
    "open_merge": {"example": joined(example_tree, session, open_docs),
                   "small": joined(empty_tree, small_session, "0-C:\\a.txt\n1*C:\\a.txt\n0*new 2\n")},
    "places": {"two_places": places, "doubled_path": doubled_places, "wrong_type": wrong_places},
    "tree_edits": {"drops": tree_edit_drops, "folder_commands": tree_edit_folders,
                   "editor": tree_edit_editor, "mixed": tree_edit_mixed},
    "reopen": {"places": reopen_places, "folders_gone": reopen_gone, "none": "",
               "not_json": "{\"places\": [", "other_file": places},
    "name_order": {"names": names, "digit_runs": digit_runs},
    "folder_reopen": {"as_it_starts": folder_reopen_plain, "nested": folder_reopen_nested,
                      "shared_names": folder_reopen_names},
    "name_match": {"ascii": "note\0README.md\0notes.txt\0Notebook\0todo.txt",
                   "scripts": "\u03c3\0\u039f\u0394\u039f\u03a3\0\u03bb\u03cc\u03b3\u03bf\u03c2\0"
                              "\u041c\u041e\u0421\u041a\u0412\u0410.txt\0stra\u00dfe",
                   "turkish": "\u0131\0KIRMIZI.txt\0\u0130stanbul\0isparta\0I\u011fd\u0131r",
                   "no_match": "zz\0a\0b\0"},
    "workspace": {"editor": workspace, "names": workspace_names, "share": workspace_share,
                  "drive_root": workspace_root, "name_missing": workspace_faults, "import": workspace_import,
                  "session": session},
    "file_drop": {
        "onto_folder": joined(drop_tree, "\x01\x00\x00\x01\x02", drop_paths),
        "above": joined(drop_tree, "\x02\x01\x03\x00", "fC:\\a.txt\ndC:\\Docs\n"),
        "below": joined(drop_tree, "\x00\x02\x01\x01\x04", "xC:\\gone.txt\nfC:\\b.txt\n"),
        "on_a_document": joined(drop_tree, "\x03\x00\x00\x01", ""),
    },
}

byte_targets = {"integrity", "tree_edits", "folder_reopen", "file_drop"}

for target, seeds in corpus.items():
    folder = here / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in seeds.items():
        data = text.encode("latin-1") if target in byte_targets else text.encode("utf-8")
        (folder / name).write_bytes(data)

# Bytes that are no UTF-8 (a lead byte cut short, an overlong slash, an encoded surrogate, past
# U+10FFFF), which no text seed above can hold.
(here / "corpus" / "name_match" / "bytes").write_bytes(
    b"\xc3\x00ab\xc3\x00\xc0\xaf/\x00\xed\xa0\x80\x00x\xf4\x90\x80\x80\x00\xff\xfeI")
