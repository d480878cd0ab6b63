#!/usr/bin/env python3
"""Python's jsonschema on the cases of Schemas/cases.json: the validator built once per case,
then every record validated in a loop until at least MIN_SECONDS passed; prints one line per case,
"jsonschema CASE RECORDS_PER_SECOND", best of REPEATS runs. Every record must be valid."""
import json
import os
import sys
import time

import jsonschema

MIN_SECONDS = float(os.environ.get("MIN_SECONDS", "0.5"))
REPEATS = int(os.environ.get("REPEATS", "3"))


def main(schema_dir, data_dir):
    with open(os.path.join(schema_dir, "cases.json")) as f:
        cases = json.load(f)
    for case in cases:
        with open(os.path.join(schema_dir, case["schema"])) as f:
            schema = json.load(f)
        with open(os.path.join(data_dir, case["corpus"])) as f:
            corpus = json.load(f)
        records = corpus[case["records"]] if case["records"] else corpus
        validator = jsonschema.Draft202012Validator(schema)
        if not all(validator.is_valid(r) for r in records):
            sys.exit(f"{case['name']}: a record is invalid")
        best = 0.0
        for _ in range(REPEATS):
            done = 0
            start = time.perf_counter()
            while True:
                for record in records:
                    validator.is_valid(record)
                done += len(records)
                elapsed = time.perf_counter() - start
                if elapsed >= MIN_SECONDS:
                    break
            best = max(best, done / elapsed)
        print(f"jsonschema {case['name']} {best:.1f}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
