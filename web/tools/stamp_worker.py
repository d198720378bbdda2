#!/usr/bin/env python3
"""Writes the site's file list and a version from the files' contents into sw.js."""
import hashlib
import json
import pathlib
import sys

site = pathlib.Path(sys.argv[1])
files = sorted(p for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for path in files:
    digest.update(path.relative_to(site).as_posix().encode() + b"\0" + path.read_bytes())
names = ["./"] + [p.relative_to(site).as_posix() for p in files]
worker = site / "sw.js"
text = worker.read_text().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(names))
worker.write_text(text)
