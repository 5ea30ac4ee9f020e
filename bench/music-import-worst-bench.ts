// The imports' new paths on 1 MB inputs made to load them: a MIDI file of 250,000 notes that are
// never released with a tempo change every 64 notes, and a module whose every row changes speed
// and sits in a pattern loop with a delay. Run: see bench/README.md.
import { midiFile, midiTrack, tempoEvent, variableLength } from '../ui/music/import/midi-fixture';
import { convertMidiToSong } from '../ui/music/import/midi-to-song';
import { buildModule, type FixtureCell } from '../ui/music/import/module-fixture';
import { convertModuleToSong } from '../ui/music/import/module-to-song';
const time = (name: string, size: number, run: () => unknown) => {
  const walls: number[] = [];
  for (let i = 0; i < 7; i++) { const t = performance.now(); run(); walls.push(performance.now() - t); }
  walls.shift(); walls.sort((a, b) => a - b);
  console.log(`${name} (${(size / 1e6).toFixed(2)} MB): wall median ${walls[3].toFixed(1)} ms, worst ${walls[walls.length - 1].toFixed(1)} ms`);
};
// MIDI: 250,000 note-ons and never a note-off, on 12 keys, with a tempo change every 64 notes.
const events: number[] = [];
for (let n = 0; n < 250_000; n++) { if (n % 64 === 0) events.push(...tempoEvent(0, 400_000 + (n % 7) * 50_000)); events.push(...variableLength(n ? 6 : 0), 0x90, 48 + (n % 12), 90); }
const midi = midiFile(0, 96, [midiTrack(events)]);
time('MIDI without note-offs → song', midi.length, () => convertMidiToSong(midi, 'w.mid'));
// Module: 64 patterns, every row with a speed change and a loop on each channel.
const patterns: FixtureCell[][] = Array.from({ length: 64 }, (_, p) => Array.from({ length: 64 }, (_, row) => [
  { row, channel: 0, period: 428, sample: 1, effect: 0xf, parameter: 1 + ((row + p) % 31) },
  { row, channel: 1, effect: 0xe, parameter: row % 8 === 0 ? 0x60 : row % 8 === 7 ? 0x6f : 0xe1 },
  { row, channel: 2, effect: 0xe, parameter: 0xe3 },
]).flat());
const mod = buildModule({ samples: Array.from({ length: 8 }, () => ({ data: Array.from({ length: 120_000 }, (_, i) => i % 256 - 128) })), order: Array.from({ length: 128 }, (_, i) => i % 64), patterns });
time('module of loops and speed changes → song', mod.length, () => convertModuleToSong(mod, 'w.mod'));
const { song, report } = convertModuleToSong(mod, 'w.mod');
console.log('module song rows', song.order.length, 'speed', song.speed, report.filter((l) => /cut|merged/.test(l)).join(' | '));
