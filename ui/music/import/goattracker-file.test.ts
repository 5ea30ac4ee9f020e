import { describe, expect, it } from 'vitest';
import { buildSng } from './goattracker-fixture';
import { parseGoatTrackerSong } from './goattracker-file';

describe('GoatTracker v2 song reader', () => {
  it('reads names, order lists, instruments, tables and patterns', () => {
    const song = parseGoatTrackerSong(
      buildSng({
        name: 'Tune\u00ff\u0001 one',
        subtunes: [
          [[0, 0xd3, 1, 255, 0], [1, 255, 1], [0xe1, 0, 255, 0]],
          [[0, 255, 0], [0, 255, 0], [0, 255, 0]],
        ],
        instruments: [{ bytes: [0x09, 0xa3, 1, 0, 0, 1, 2, 0x02, 0x41], name: 'Lead' }],
        tables: [[[0x41, 0], [255, 1]], [[0x88, 0x00]], [], [[6, 4]]],
        patterns: [[[0x60, 1, 0, 0], [0xbe, 0, 0, 0]], [[0x70, 0, 4, 1]]],
      }),
    );
    expect(song.name).toBe('Tune one');
    expect(song.subtunes).toHaveLength(2);
    expect(song.subtunes[0][0]).toEqual({ entries: [0, 0xd3, 1], restart: 0 });
    expect(song.subtunes[0][2]).toEqual({ entries: [0xe1, 0], restart: 0 });
    expect(song.instruments[0]).toMatchObject({ number: 1, ad: 0x09, sr: 0xa3, gateTimer: 2, firstWave: 0x41, name: 'Lead' });
    expect(song.tables.wave).toEqual({ left: [0x41, 255], right: [0, 1] });
    expect(song.tables.speed).toEqual({ left: [6], right: [4] });
    expect(song.patterns).toEqual([
      [
        { note: 0x60, instrument: 1, command: 0, data: 0 },
        { note: 0xbe, instrument: 0, command: 0, data: 0 },
      ],
      [{ note: 0x70, instrument: 0, command: 4, data: 1 }],
    ]);
  });

  it.each([
    ['another file', Uint8Array.from([0x47, 0x54, 0x53, 0x34]), 'This is not a GoatTracker v2 SNG file (expected GTS5).'],
    ['no subtune', buildSng({ subtunes: [] }), 'The GoatTracker file does not contain a subtune.'],
    ['an order list without a restart', buildSng({ subtunes: [[[0, 255, 0], [0, 1, 2], [0, 255, 0]]] }), 'GoatTracker channel 2 has no restart marker.'],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => parseGoatTrackerSong(bytes)).toThrow(message);
  });

  it('refuses a file cut anywhere', () => {
    const whole = buildSng({ instruments: [{ bytes: [0, 0, 0, 0, 0, 0, 0, 0, 0], name: 'x' }], patterns: [[[0x60, 1, 0, 0]]] });
    for (const length of [4, 50, 101, 105, 120, 130, whole.length - 1]) {
      expect(() => parseGoatTrackerSong(whole.subarray(0, length)), `cut at ${length}`).toThrow('The GoatTracker SNG file is truncated or malformed.');
    }
  });
});
