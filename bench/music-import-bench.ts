// The music importers on files of about 1 MB each, from bytes to a song: a 64-pattern
// ProTracker module with eight long samples, a 6-second 44.1 kHz 16-bit stereo WAV added as an
// Amiga instrument, and a long format-1 MIDI file through both MIDI converters. Also the song's
// file text, which the Music Workshop writes after each change to know whether it is dirty.
// Usage, from ui/:
//   npx esbuild ../bench/music-import-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/music-import-bench.mjs && node /tmp/music-import-bench.mjs [rounds]
import { midiFile, midiTrack, tempoEvent, variableLength } from '../ui/music/import/midi-fixture';
import { convertMidiToSidTune } from '../ui/music/import/midi-to-sid';
import { convertMidiToSong } from '../ui/music/import/midi-to-song';
import { buildModule, type FixtureCell } from '../ui/music/import/module-fixture';
import { convertModuleToSong } from '../ui/music/import/module-to-song';
import { buildWav, encodeSamples, sineSamples } from '../ui/music/import/sample-fixture';
import { importSampleAsInstrument } from '../ui/music/import/sample-to-instrument';
import { PROTRACKER_PERIODS } from '../ui/music/song/paula';
import { writeSong } from '../ui/music/song/song-format';
import { createDefaultSong } from '../ui/music/song/song-model';

const rounds = Number(process.argv[2] ?? 7);

/** 64 patterns, every row of all four channels holding a note, with volume, speed, slide and break commands. */
function benchModule(): Uint8Array {
  const samples = Array.from({ length: 8 }, (_, s) => ({
    name: `sample ${s}`,
    data: Array.from({ length: 120_000 }, (_, i) => Math.round(Math.sin(i / (3 + s)) * 100)),
    volume: 40 + s,
    loopStart: 60_000,
    loopLength: 60_000,
  }));
  const effects = [[0, 0], [0x0c, 48], [0x01, 3], [0x0a, 0x10], [0x04, 0x46], [0x03, 8]];
  const patterns = Array.from({ length: 64 }, (_, p) => {
    const cells: FixtureCell[] = [];
    for (let row = 0; row < 64; row++) {
      for (let channel = 0; channel < 4; channel++) {
        const [effect, parameter] = effects[(row + channel + p) % effects.length];
        cells.push({ row, channel, period: PROTRACKER_PERIODS[(row * 7 + channel * 5 + p) % 36] + (p % 3 === 0 ? 2 : 0), sample: 1 + ((row + channel) % 8), effect, parameter });
      }
    }
    if (p % 4 === 3) cells.push({ row: 47, channel: 3, effect: 0x0d });
    if (p === 0) cells.push({ row: 0, channel: 0, effect: 0x0f, parameter: 5 });
    return cells;
  });
  return buildModule({ title: 'Bench module', samples, order: [...Array.from({ length: 64 }, (_, i) => i), ...Array.from({ length: 64 }, (_, i) => i)], patterns });
}

/** Eight tracks of chords and drums on a 480-tick quarter, running status, about 1 MB. */
function benchMidi(): Uint8Array {
  const tracks = [midiTrack(tempoEvent(0, 428_571))];
  for (let track = 0; track < 8; track++) {
    const channel = track === 7 ? 9 : track;
    const events: number[] = [];
    for (let note = 0; note < 22_000; note++) {
      const key = 36 + track * 6 + ((note * 5) % 24);
      // A note on and its velocity-0 off a sixteenth later, the status byte only once.
      events.push(0, ...(note === 0 ? [0x90 | channel] : []), key, 90, ...variableLength(120), key, 0);
    }
    tracks.push(midiTrack(events));
  }
  return midiFile(1, 480, tracks);
}

function measure(label: string, bytes: number, run: () => unknown): void {
  const walls: number[] = [];
  const cpus: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const cpu = process.cpuUsage();
    const start = performance.now();
    run();
    walls.push(performance.now() - start);
    const used = process.cpuUsage(cpu);
    cpus.push((used.user + used.system) / 1000);
  }
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`${label} (${(bytes / 1_048_576).toFixed(2)} MB): wall median ${median(walls).toFixed(0)} ms, best ${Math.min(...walls).toFixed(0)} ms, cpu median ${median(cpus).toFixed(0)} ms`);
}

const module = benchModule();
const wav = buildWav({ channels: 2, rate: 44100, bits: 16, data: encodeSamples(sineSamples(44100, 6, 0.3, 2), 16) });
const midi = benchMidi();
const amigaSong = createDefaultSong();
const imported = convertModuleToSong(module, 'bench.mod');
if (imported.song.patterns.length < 64 || imported.song.amigaSamples?.length !== 8) throw new Error('The module did not convert whole.');
if (importSampleAsInstrument(wav, 'bench.wav', amigaSong).song.amigaSamples![0].lengthBytes !== 65534) throw new Error('The WAV did not fit one voice.');

console.log(`${rounds} rounds each (the first warms up the JIT)`);
measure('module → song', module.length, () => convertModuleToSong(module, 'bench.mod'));
measure('WAV → Amiga instrument', wav.length, () => importSampleAsInstrument(wav, 'bench.wav', amigaSong));
measure('MIDI → Music Workshop song', midi.length, () => convertMidiToSong(midi, 'bench.mid'));
measure('MIDI → SID tune', midi.length, () => convertMidiToSidTune(midi, 'bench.mid'));
measure('imported module song → file text', module.length, () => writeSong(imported.song));
