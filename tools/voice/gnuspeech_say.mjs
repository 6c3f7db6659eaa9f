// Speaks a list of texts with the GnuSpeech articulatory synthesiser (npm
// package @echogarden/gnuspeech-wasm) into WAV files.
// Usage: node gnuspeech_say.mjs spec.json
//   spec: {"voice": "female", "tempo": 1.0, "items": [[text, outWav], ...]}
// The package is looked up in work/npmroot (see README), then the usual way.
import { readFileSync, writeFileSync } from 'fs'
import { createRequire } from 'module'
import { fileURLToPath, pathToFileURL } from 'url'
import path from 'path'

const here = path.dirname(fileURLToPath(import.meta.url))
const require = createRequire(path.join(here, 'work', 'npmroot', 'package.json'))
const entry = require.resolve('@echogarden/gnuspeech-wasm')
const { synthesize } = await import(pathToFileURL(entry).href)

const spec = JSON.parse(readFileSync(process.argv[2], 'utf8'))
for (const [text, out] of spec.items) {
	const { audioData } = await synthesize(text, { voice: spec.voice, tempo: spec.tempo })
	writeFileSync(out, audioData)
}
