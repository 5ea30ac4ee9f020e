#!/usr/bin/env node
// Writes a Music Workshop song's player include for one machine to standard output, with the
// same generators the workshop's export uses.
// Usage: node ui/music/players/song-player.mjs song.glimbymusic.json atari7800|amiga|coco|portable ["compiler version text"]
// An Amiga song with samples also has a sample bank: name a fourth argument to write it there.
// (needs `npm ci` in ui/ once: the TypeScript modules are bundled on the fly by esbuild).
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const CHOICES = ['atari7800', 'amiga', 'coco', 'portable'];
const [input, choice, compilerVersion = '', bankOutput] = process.argv.slice(2);
if (!input || !CHOICES.includes(choice)) {
  console.error(`Usage: node ui/music/players/song-player.mjs song.glimbymusic.json ${CHOICES.join('|')} ["compiler version text"] [bank.bin]`);
  process.exit(2);
}

const bundle = await build({
  stdin: {
    contents: ["import './dedicated-players';", "export { readSong } from '../song/song-format';", "export { songExport } from '../song/song-export';"].join('\n'),
    resolveDir: dirname(fileURLToPath(import.meta.url)),
    loader: 'ts',
  },
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'node',
  logLevel: 'error',
});
const players = await import(`data:text/javascript;base64,${Buffer.from(bundle.outputFiles[0].text).toString('base64')}`);

try {
  const song = players.readSong(readFileSync(input, 'utf8'));
  const target = choice === 'portable' ? 'c64' : choice;
  const result = players.songExport(song, choice, '', target, compilerVersion);
  if (bankOutput && result.bank) writeFileSync(bankOutput, result.bank.bytes);
  process.stdout.write(result.text);
} catch (error) {
  console.error(`Could not write a player for ${basename(input)}: ${error.message}`);
  process.exit(1);
}
