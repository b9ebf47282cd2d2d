"""What the end-to-end rows of crafted documents share: a batch of documents converted with the
command-line host by one deliverable, and a saved document checked against the published schema."""
import os
import subprocess

import jsonschema


def convert(vornhost, modules, files, tmp, host):
    """Converts the files with the deliverable of that host version (9 or 8) into tmp/out<host>;
    answers the finished run (exit status and streams) and the output folder."""
    env = dict(os.environ, ALLUSERSPROFILE=str(tmp / f"ProgramData{host}"))
    out = tmp / f"out{host}"
    run = subprocess.run([vornhost, *map(str, files), "-o", str(out), "--prefs-dir", str(tmp / f"prefs{host}"),
                          "--module-dir", modules, "--host", str(host)], env=env, capture_output=True, text=True,
                         timeout=600)
    return run, out


def schema_failures(doc, schema):
    """[] when the saved document follows the schema, else the schema's message."""
    try:
        jsonschema.validate(doc, schema)
    except jsonschema.ValidationError as e:
        return [e.message]
    return []
