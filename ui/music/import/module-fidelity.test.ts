// The module import's song length held against openmpt123, an independent module player:
// each small module exercises one way a player's course or timing departs from "64 rows at
// the first speed", and the imported song must last what openmpt123 says within 2 %.
// Every order of these modules is played: openmpt123 counts an order no jump or break ever
// reaches into the length as well, after the song's end, where a player would start again.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { songRowSeconds, songTimeline } from '../song/song-model';
import { buildModule, type FixtureCell, type FixtureModule } from './module-fixture';
import { convertModuleToSong } from './module-to-song';

const folder = mkdtempSync(join(tmpdir(), 'module-fidelity-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** The length openmpt123 reports for a module file, in seconds. */
function openmptSeconds(path: string): number {
  const info = execFileSync('openmpt123', ['--info', path], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const match = /Duration\.+:\s*(?:(\d+):)?(\d+):(\d+(?:\.\d+)?)/.exec(info);
  if (match === null) throw new Error(`openmpt123 gave no duration for ${path}:\n${info}`);
  return Number(match[1] ?? 0) * 3600 + Number(match[2]) * 60 + Number(match[3]);
}

const note = (row: number, channel = 0): FixtureCell => ({ row, channel, period: 428, sample: 1 });
const fx = (row: number, effect: number, parameter: number, channel = 1): FixtureCell => ({ row, channel, effect, parameter });
const SAMPLE = [{ name: 'beep', data: Array.from({ length: 64 }, (_, i) => (i % 16 < 8 ? 60 : -60)), loopStart: 0, loopLength: 64 }];

const MODULES: [string, FixtureModule][] = [
  ['the default speed and tempo', { order: [0, 0], patterns: [[note(0)]] }],
  ['speed and tempo on one row', { order: [0, 1], patterns: [[note(0), fx(0, 0xf, 3, 1), fx(0, 0xf, 140, 2)], [note(0)]] }],
  ['a speed change at row 32', { order: [0, 1], patterns: [[note(0), fx(32, 0xf, 12)], [note(0)]] }],
  ['a tempo change mid-song', { order: [0, 1, 2], patterns: [[note(0)], [note(0), fx(16, 0xf, 90)], [note(0), fx(8, 0xf, 180)]] }],
  ['a pattern break to a row', { order: [0, 1, 2], patterns: [[note(0), fx(20, 0xd, 0x40)], [note(0), fx(50, 0xd, 0x12)], [note(0)]] }],
  ['a position jump forward, and back to what it skipped', { order: [0, 1, 2, 3], patterns: [[note(0), fx(10, 0xb, 2)], [note(0)], [note(0)], [note(0), fx(40, 0xb, 1)]] }],
  ['a position jump back, the song looping there', { order: [0, 1, 2], patterns: [[note(0)], [note(0)], [note(0), fx(40, 0xb, 1)]] }],
  ['a jump and a break on one row', { order: [0, 1, 2], patterns: [[note(0), fx(5, 0xb, 2), fx(5, 0xd, 0x32, 2)], [note(0)], [note(0), fx(50, 0xb, 1)]] }],
  ['a pattern loop', { order: [0, 1], patterns: [[note(0), fx(8, 0xe, 0x60), fx(15, 0xe, 0x63)], [note(0)]] }],
  ['two pattern loops in turn', { order: [0], patterns: [[note(0), fx(0, 0xe, 0x60), fx(3, 0xe, 0x62), fx(40, 0xe, 0x60), fx(47, 0xe, 0x64)]] }],
  ['pattern delays', { order: [0, 1], patterns: [[note(0), fx(4, 0xe, 0xe3), fx(30, 0xe, 0xef)], [note(0), fx(0, 0xe, 0xe1)]] }],
  ['a delay with a speed change', { order: [0], patterns: [[note(0), fx(2, 0xf, 4), fx(2, 0xe, 0xe2, 2), fx(40, 0xf, 9)]] }],
  ['a speed above 16', { order: [0], patterns: [[note(0), fx(0, 0xf, 20)]] }],
  ['speed 1 and speed 31', { order: [0, 1], patterns: [[note(0), fx(0, 0xf, 1)], [note(0), fx(0, 0xf, 31), fx(10, 0xd, 0)]] }],
  ['flow on a channel past the fourth', { signature: '8CHN', channels: 8, order: [0, 1], patterns: [[note(0), fx(10, 0xd, 0, 6), fx(3, 0xf, 3, 7)], [note(0)]] }],
  ['every flow command at once', {
    order: [0, 1, 2, 3],
    patterns: [
      [note(0), fx(0, 0xf, 5), fx(0, 0xf, 150, 2), fx(12, 0xd, 0x20)],
      [note(0), fx(20, 0xe, 0x60), fx(24, 0xe, 0x62), fx(30, 0xe, 0xe4), fx(40, 0xb, 2)],
      [note(0)],
      [note(0), fx(8, 0xf, 8), fx(16, 0xf, 100, 2), fx(60, 0xb, 1)],
    ],
  }],
];

/**
 * E11 (a fine slide on a channel with no note: nothing happens): openmpt123 takes a module using no
 * command ProTracker added for an older tracker's, whose pattern break ignores its row.
 */
const PROTRACKER_MARK = fx(1, 0xe, 0x11, 3);

describe('module song length against openmpt123', () => {
  it.each(MODULES)('%s lasts what openmpt123 says, within 2 %', (name, fixture) => {
    const [first, ...rest] = fixture.patterns ?? [[]];
    const bytes = buildModule({ samples: SAMPLE, ...fixture, patterns: [[...first, PROTRACKER_MARK], ...rest] });
    const path = join(folder, `${name.replace(/\W+/g, '-')}.mod`);
    writeFileSync(path, bytes);
    const reference = openmptSeconds(path);
    const { song } = convertModuleToSong(bytes, path);
    const seconds = songTimeline(song).length * songRowSeconds(song);
    expect(Math.abs(seconds - reference) / reference, `${seconds.toFixed(3)} s against openmpt123's ${reference.toFixed(3)} s`).toBeLessThan(0.02);
  });
});
