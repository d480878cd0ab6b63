// ajv 8 on the cases of Schemas/cases.json: each schema compiled once (to JavaScript), then every
// record validated in a loop until at least MIN_SECONDS passed; prints one line per case,
// "ajv CASE RECORDS_PER_SECOND", best of REPEATS runs. Every record must be valid.
// Run as: node SchemaPeerAjv.mjs SCHEMA_DIR DATA_DIR AJV_FOLDER
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [schemaDir, dataDir, ajvFolder] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(ajvFolder), "node_modules", "index.js"));
const Ajv2020 = require("ajv/dist/2020").default;
const minSeconds = Number(process.env.MIN_SECONDS ?? "0.5");
const repeats = Number(process.env.REPEATS ?? "3");
const read = (file) => JSON.parse(readFileSync(file, "utf8"));

for (const testCase of read(path.join(schemaDir, "cases.json"))) {
    const schema = read(path.join(schemaDir, testCase.schema));
    const corpus = read(path.join(dataDir, testCase.corpus));
    const records = testCase.records ? corpus[testCase.records] : corpus;
    const ajv = new Ajv2020({ strict: false, allErrors: false });
    const validate = ajv.compile(schema);
    if (!records.every((record) => validate(record))) {
        console.error(`${testCase.name}: a record is invalid`, validate.errors);
        process.exit(1);
    }
    let best = 0;
    for (let run = 0; run < repeats; ++run) {
        let done = 0;
        const start = process.hrtime.bigint();
        let elapsed = 0;
        for (;;) {
            for (const record of records) {
                validate(record);
            }
            done += records.length;
            elapsed = Number(process.hrtime.bigint() - start) / 1e9;
            if (elapsed >= minSeconds) {
                break;
            }
        }
        best = Math.max(best, done / elapsed);
    }
    console.log(`ajv ${testCase.name} ${best.toFixed(1)}`);
}
