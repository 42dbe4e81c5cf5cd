#!/usr/bin/env python3
"""Checks the application manifest of a Windows program, read from the resource script that MinGW's windres
writes for the program (windres -i PROGRAM.exe -O rc, on stdin): common controls 6, per-monitor DPI awareness,
Windows 10 and 11 among the supported systems, and the program's own name and version.
Prints each problem on a line of its own and exits 1 when there is one.
Usage: windres -i Quorvale.exe -O rc | manifest_check.py PROGRAM VERSION"""
import re
import sys
import xml.etree.ElementTree as ElementTree

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
COMMON_CONTROLS = ("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")


def manifest_text(script):
    """The text of resource 1 of type 24 (the manifest): its quoted pieces joined, as windres splits them."""
    block = re.search(r"^1 24\b[^\n]*\nBEGIN\n(.*?)^END", script, re.S | re.M)
    if block is None:
        return None
    pieces = re.findall(r'^\s*"((?:[^"]|"")*)"\s*$', block.group(1), re.M)
    text = "".join(pieces).replace('""', '"')
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)


def problems_of(text, program, version):
    if text is None:
        return ["no manifest"]
    try:
        root = ElementTree.fromstring(text.encode("utf-8"))
    except ElementTree.ParseError as error:
        return [f"the manifest is no well-formed XML: {error}"]
    # Namespaces aside: each element by its local name.
    elements = {}
    for element in root.iter():
        elements.setdefault(element.tag.split("}")[-1], []).append(element)
    problems = []
    identities = elements.get("assemblyIdentity", [])
    own = [i for i in identities if i.get("name", "").endswith("." + program)]
    if not own or not own[0].get("version", "").startswith(version + "."):
        problems.append(f"the manifest names no {program} of version {version}")
    name, controls_version, token = COMMON_CONTROLS
    if not any(i.get("name") == name and i.get("version") == controls_version and i.get("publicKeyToken") == token
               for i in identities):
        problems.append("no common controls 6 in the manifest")
    awareness = "".join(e.text or "" for e in elements.get("dpiAwareness", []))
    aware = "".join(e.text or "" for e in elements.get("dpiAware", []))
    if "PerMonitorV2" not in awareness or "true/pm" not in aware:
        problems.append("no per-monitor DPI awareness in the manifest")
    if not any(e.get("Id") == WINDOWS_10_AND_11 for e in elements.get("supportedOS", [])):
        problems.append("Windows 10 and 11 not among the manifest's supported systems")
    return problems


def main():
    program, version = sys.argv[1], sys.argv[2]
    problems = problems_of(manifest_text(sys.stdin.read()), program, version)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
