#!/usr/bin/env python3
"""Writes the site's files with their SHA-256, and a version made from them, into sw.js."""
import hashlib
import json
import pathlib
import sys

site = pathlib.Path(sys.argv[1])
files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
listed = []
digest = hashlib.sha256()
for path in files:
    name = path.relative_to(site).as_posix()
    sha = hashlib.sha256(path.read_bytes()).hexdigest()
    digest.update(name.encode() + b"\0" + sha.encode() + b"\0")
    listed.append([name, sha])
    # The page's address is its folder; the worker serves index.html for it too.
    if name == "index.html":
        listed.insert(0, ["./", sha])
worker = site / "sw.js"
text = worker.read_text().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(listed))
worker.write_text(text)
