// The MIDI import's note times held against mido, an independent MIDI reader: for small files
// with tempo changes, note lengths, drums without note-offs, chords and notes faster than a
// sixteenth, every note mido reads must start within one row of its time in the imported song
// and last within one row of its length there.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { noteMidi } from '../sid/sid-vocabulary';
import { songRowSeconds, songTimeline, type Song } from '../song/song-model';
import { midiFile, midiTrack, tempoEvent, variableLength } from './midi-fixture';
import { convertMidiToSong } from './midi-to-song';

const folder = mkdtempSync(join(tmpdir(), 'midi-fidelity-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));
const SCRIPT = fileURLToPath(new URL('./reference/midi-notes.py', import.meta.url));
// mido is a Debian package: the system's Python has it, whatever else is first on PATH.
const PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

interface ReferenceNote {
  channel: number;
  key: number;
  onset: number;
  length: number | null;
}

function midoNotes(path: string): ReferenceNote[] {
  return JSON.parse(execFileSync(PYTHON, [SCRIPT, path], { encoding: 'utf8' })) as ReferenceNote[];
}

interface SongNote {
  lane: number;
  key: number;
  /** Rows. */
  onset: number;
  length: number;
}

/** The song's notes, each lasting to its lane's next note or OFF. */
function songNotes(song: Song): SongNote[] {
  const timeline = songTimeline(song);
  const notes: SongNote[] = [];
  for (let lane = 0; lane < 4; lane++) {
    let open: SongNote | null = null;
    timeline.forEach((row, index) => {
      const cell = row[lane];
      if (cell.note === null) return;
      if (open) open.length = index - open.onset;
      open = null;
      if (cell.note !== 'OFF') {
        open = { lane, key: noteMidi(cell.note) ?? -1, onset: index, length: 0 };
        notes.push(open);
      }
    });
    if (open) (open as SongNote).length = timeline.length - (open as SongNote).onset;
  }
  return notes;
}

/** Events at absolute ticks, as one track's bytes with delta times. */
function track(events: [tick: number, bytes: number[]][]): number[] {
  const sorted = [...events].sort((a, b) => a[0] - b[0]);
  let at = 0;
  return sorted.flatMap(([tick, bytes]) => {
    const delta = tick - at;
    at = tick;
    return [...variableLength(delta), ...bytes];
  });
}
const on = (tick: number, channel: number, key: number): [number, number[]] => [tick, [0x90 | channel, key, 100]];
const off = (tick: number, channel: number, key: number): [number, number[]] => [tick, [0x80 | channel, key, 0]];
const tempo = (tick: number, bpm: number): [number, number[]] => [tick, tempoEvent(0, Math.round(60_000_000 / bpm)).slice(1)];
const note = (start: number, length: number, key: number, channel = 0): [number, number[]][] => [on(start, channel, key), off(start + length, channel, key)];
const Q = 96;

const FILES: [string, Uint8Array][] = [
  [
    'tempo changes, down to 30 bpm at the end',
    midiFile(0, Q, [midiTrack(track([tempo(0, 120), tempo(4 * Q, 60), tempo(8 * Q, 180), tempo(12 * Q, 30), ...Array.from({ length: 13 }, (_, i) => note(i * Q, Q / 2, 64 + (i % 5))).flat()]))]),
  ],
  [
    'note lengths and rests',
    midiFile(0, Q, [midiTrack(track([tempo(0, 100), ...note(0, 4 * Q, 72), ...note(5 * Q, 2 * Q, 74), ...note(7 * Q + Q / 2, (3 * Q) / 2, 76), ...note(10 * Q, Q / 2, 77), ...note(12 * Q, Q / 4, 79)]))]),
  ],
  [
    'drums that send no note-offs, over a melody',
    midiFile(1, Q, [
      midiTrack(track([tempo(0, 128)])),
      midiTrack(track(Array.from({ length: 8 }, (_, i) => on((i * Q) / 2, 9, i % 2 ? 38 : 36)))),
      midiTrack(track([...note(0, 2 * Q, 67), ...note(2 * Q, 2 * Q, 69)])),
    ]),
  ],
  [
    // Three voices: dyads over the bass, as many notes as the song's melodic lanes.
    'chords over a held bass',
    midiFile(1, Q, [
      midiTrack(track([tempo(0, 90)])),
      midiTrack(track([...note(0, 8 * Q, 40, 1), ...note(8 * Q, 4 * Q, 43, 1)])),
      midiTrack(track([0, 2, 4, 6, 8, 10].flatMap((beat, i) => [...note(beat * Q, (3 * Q) / 2, 60 + i), ...note(beat * Q, (3 * Q) / 2, 67 + i)]))),
    ]),
  ],
  [
    'a run of thirty-seconds',
    midiFile(0, Q, [midiTrack(track([tempo(0, 110), ...Array.from({ length: 16 }, (_, i) => note((i * Q) / 8, Q / 8, 72 + (i % 8))).flat(), ...note(3 * Q, Q, 60)]))]),
  ],
];

describe('MIDI note times against mido', () => {
  it.each(FILES)('%s: every note within one row of its onset and length', (name, bytes) => {
    const path = join(folder, `${name.replace(/\W+/g, '-')}.mid`);
    writeFileSync(path, bytes);
    const reference = midoNotes(path);
    const { song } = convertMidiToSong(bytes, path);
    const row = songRowSeconds(song);
    const imported = songNotes(song);
    const used = new Set<SongNote>();
    const origin = Math.min(...reference.map((note) => note.onset));
    for (const expected of reference) {
      const drum = expected.channel === 9;
      const at = (expected.onset - origin) / row;
      const match = imported.find((found) => !used.has(found) && (drum ? found.lane === 3 : found.key === expected.key) && Math.abs(found.onset - at) <= 1);
      expect(match, `${name}: key ${expected.key} at ${expected.onset.toFixed(3)} s (row ${at.toFixed(2)})`).toBeDefined();
      used.add(match!);
      if (drum || expected.length === null) continue;
      expect(Math.abs(match!.length - expected.length / row), `${name}: key ${expected.key} lasts ${match!.length} rows against ${(expected.length / row).toFixed(2)}`).toBeLessThanOrEqual(1);
    }
    // Nothing the file does not hold.
    expect(imported.length).toBe(used.size);
  });
});
