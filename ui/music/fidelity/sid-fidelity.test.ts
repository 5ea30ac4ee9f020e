// The SID imports and the synthesiser held against the real player: GoatTracker's example
// songs, each imported from its .sng and from the .sid GoatTracker's packer made of it,
// rendered voice by voice and compared frame by frame with sidplayfp (reSIDfp) playing the
// .sid. sidplayfp is a Debian package that `make test` installs.
import { execFileSync } from 'node:child_process';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { buildSng } from '../import/goattracker-fixture';
import { convertGoatTrackerToSidTune } from '../import/goattracker-to-sid';
import { measureSong, median, synthReleaseShares, type SongFigures } from './sid-fidelity';

const FOLDER = resolve(__dirname, '../../../../shared/fixtures/goattracker-sid');
/** The songs and the GoatTracker tempo each starts at (frames a row, 50 a second). */
const SONGS: [string, number][] = [
  ['everlasting', 6],
  ['sanction', 6],
  ['unleash', 6],
  ['consultant', 10],
  ['dojo', 12],
  ['transylvanian', 7],
  ['sixpack', 3],
];
/** Seconds of each song compared: the render and sidplayfp's take a few seconds for all seven. */
const SECONDS = 10;
/** A voice counts towards the median when sidplayfp's render has a pitch in this many frames. */
const MIN_PITCHED_FRAMES = 20;

function hasSidplayfp(): boolean {
  try {
    execFileSync('sidplayfp', ['--help'], { stdio: 'ignore' });
    return true;
  } catch (error) {
    // It prints its help and exits 1; only a missing program is an error here.
    return (error as NodeJS.ErrnoException).code !== 'ENOENT';
  }
}

describe('SID fidelity against sidplayfp', () => {
  let figures: SongFigures[] = [];

  it('has sidplayfp to hold the imports against (make packages installs it)', () => {
    expect(hasSidplayfp(), 'sidplayfp is not installed: `make packages` installs it').toBe(true);
  });

  it('imports every song both ways with pitch per voice agreeing with the real player', async () => {
    figures = await Promise.all(SONGS.map(([song]) => measureSong(FOLDER, song, SECONDS)));
    const sng: number[] = [];
    const sid: number[] = [];
    for (const song of figures) {
      for (const voice of song.voices) {
        if (voice.voiced < MIN_PITCHED_FRAMES) continue;
        sng.push(voice.sng);
        sid.push(voice.sid);
      }
    }
    console.log(figures.map((song) => `${song.song}: ${song.voices.map((v) => `${v.sng.toFixed(2)}/${v.sid.toFixed(2)}`).join(' ')}`).join('\n'));
    expect(sng.length).toBeGreaterThanOrEqual(18);
    // Median share of frames within 50 cents of sidplayfp's pitch, over every pitched voice.
    expect(median(sng)).toBeGreaterThanOrEqual(0.8);
    expect(median(sid)).toBeGreaterThanOrEqual(0.8);
  }, 120_000);

  it('plays each row for the frames GoatTracker gives it, and starts where the real player does', () => {
    for (const [index, [song, tempo]] of SONGS.entries()) {
      expect({ song, row: figures[index].sngRowSeconds }).toEqual({ song, row: tempo / 50 });
      // The song's start lines up with sidplayfp's within a fixed player start-up of a few frames.
      expect(Math.abs(figures[index].sngLag)).toBeLessThanOrEqual(12);
    }
    // The .sid import finds the row from the gate-on times; where a song changes tempo later
    // on the one tempo a tune holds cannot match every section, so the songs that keep
    // theirs are held to it.
    for (const song of ['everlasting', 'unleash', 'consultant']) {
      const found = figures.find((figure) => figure.song === song)!;
      expect({ song, row: found.sidRowSeconds }).toEqual({ song, row: found.sngRowSeconds });
    }
  });
});

describe('SID envelope against the chip', () => {
  it('releases a chord like the chip: 40 ms after its gate-off it is under 0.3 of its peak', () => {
    // The arpeggio fixture: a GoatTracker chord instrument (AD $05, SR $55, a wave-table chord
    // of +0, +4, +7) playing C-4 for one row (120 ms), then key-off and rest. The chip decays to
    // sustain 5 ($55 of $FF) in about 40 ms and releases from there through its exponential
    // steps to about $1A by 40 ms after the key-off.
    const chord = buildSng({
      instruments: [{ bytes: [0x05, 0x55, 1, 0, 0, 0, 0, 2, 0x09], name: 'Chord' }],
      tables: [[[0x41, 0], [0x41, 4], [0x41, 7], [255, 1]], [], [], []],
      patterns: [[[0x60 + 48, 1, 0, 0], [190, 0, 0, 0], [0xbd, 0, 0, 0], [0xbd, 0, 0, 0]]],
    });
    const fixture = convertGoatTrackerToSidTune(chord, 'chord.sng').tune;
    expect(fixture.instruments[0]).toMatchObject({ arpeggio: [0, 4, 7], decay: 5, sustain: 5, release: 5 });
    const shares = synthReleaseShares(fixture, 0, 0.48);
    console.log(`40 ms after the chord's gate-off: ${shares[0]?.toFixed(2)} of its peak`);
    expect(shares).toHaveLength(1);
    expect(shares[0]).toBeLessThanOrEqual(0.3);
  });
});
