#!/usr/bin/env node
// Renders a SID tune file (.c64music.json) to a WAV file with the same reader and engine the
// SID Music Workshop previews with: the whole song once through, or its first {seconds}.
// Usage: node ui/music/render-sid-tune.mjs tune.c64music.json tune.wav [seconds]
// (needs `npm ci` in ui/ once: the TypeScript modules are bundled on the fly by esbuild).
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const [input, output, secondsText] = process.argv.slice(2);
if (!input || !output) {
  console.error('Usage: node ui/music/render-sid-tune.mjs tune.c64music.json tune.wav [seconds]');
  process.exit(2);
}
const seconds = secondsText === undefined ? undefined : Number(secondsText);
if (seconds !== undefined && !(seconds > 0)) {
  console.error(`The length to render must be a number of seconds above 0, not "${secondsText}".`);
  process.exit(2);
}

const bundle = await build({
  stdin: {
    contents: "export { readSidTune } from './sid/sid-tune-format'; export { renderSongWav } from './audio/sid-render-job'; export { songTimeline } from './audio/sid-timeline';",
    resolveDir: dirname(fileURLToPath(import.meta.url)),
    loader: 'ts',
  },
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'node',
  logLevel: 'error',
});
const engine = await import(`data:text/javascript;base64,${Buffer.from(bundle.outputFiles[0].text).toString('base64')}`);

let tune;
try {
  tune = engine.readSidTune(readFileSync(input, 'utf8'));
} catch (error) {
  console.error(`Could not read ${basename(input)}: ${error.message}`);
  process.exit(1);
}
const total = engine.songTimeline(tune).totalSeconds;
if (total === 0) {
  console.error(`${basename(input)} has no enabled pattern with rows to render.`);
  process.exit(1);
}
const length = Math.min(total, seconds ?? total);
const started = performance.now();
const wav = engine.renderSongWav(tune, length);
const took = (performance.now() - started) / 1000;
try {
  writeFileSync(output, wav);
} catch (error) {
  console.error(`Could not write ${output}: ${error.message}`);
  process.exit(1);
}
console.log(`${output}: ${length.toFixed(2)} s of "${tune.name}" rendered in ${took.toFixed(2)} s (${(length / took).toFixed(0)} times real time).`);
