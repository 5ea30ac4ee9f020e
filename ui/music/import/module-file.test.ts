import { describe, expect, it } from 'vitest';
import { buildModule } from './module-fixture';
import { parseProTrackerModule, signatureChannels } from './module-file';

function withStart(start: string, at = 0): Uint8Array {
  const bytes = new Uint8Array(2000);
  for (let i = 0; i < start.length; i++) bytes[at + i] = start.charCodeAt(i);
  return bytes;
}

describe('ProTracker module reader', () => {
  it.each([
    ['M.K.', 4],
    ['FLT8', 8],
    ['CD61', 6],
    ['TDZ3', 3],
    ['8CHN', 8],
    ['12CN', 12],
    ['6CH\0', null],
    ['32CH', 32],
    ['10CH', 10],
    ['33CN', null],
    ['XXXX', null],
  ])('signature %j has %s channels', (signature, channels) => {
    expect(signatureChannels(signature)).toBe(channels);
  });

  it('reads samples, order and every channel of each pattern', () => {
    const bytes = buildModule({
      title: 'Tune\u0007',
      signature: '8CHN',
      channels: 8,
      order: [1, 0, 1],
      samples: [{ name: 'bass', data: [1, 2, 3, 4], finetune: -2, volume: 70, loopStart: 2, loopLength: 2 }, { data: [] }],
      patterns: [[], [{ row: 10, channel: 3, period: 428, sample: 17, effect: 0x0c, parameter: 0x20 }, { row: 0, channel: 5, period: 300, sample: 1 }]],
    });
    const module = parseProTrackerModule(bytes);
    expect(module).toMatchObject({ title: 'Tune', channels: 8, songLength: 3, order: [1, 0, 1], restartPosition: 127 });
    expect(module.patterns).toHaveLength(2);
    expect(module.patterns[1][10][3]).toEqual({ period: 428, sample: 17, effect: 0x0c, parameter: 0x20 });
    expect(module.patterns[1][0]).toHaveLength(8);
    expect(module.samples[0]).toMatchObject({ name: 'bass', lengthBytes: 4, finetune: -2, volume: 64, loopStartBytes: 2, loopLengthBytes: 2 });
    expect([...module.samples[0].data]).toEqual([1, 2, 3, 4]);
    expect(module.samples[1].name).toBe('Sample 02');
  });

  it('reads sample data that runs past the end as far as it goes', () => {
    const full = buildModule({ samples: [{ data: [5, 6, 7, 8, 9, 10] }] });
    const module = parseProTrackerModule(full.subarray(0, full.length - 2));
    expect([...module.samples[0].data]).toEqual([5, 6, 7, 8]);
  });

  it.each([
    ['a short file', new Uint8Array(1083), 'This file is too short to be a ProTracker module.'],
    ['an XM module', withStart('Extended Module: song'), 'This looks like a FastTracker 2 XM module, which the Music Workshop does not read. Import a ProTracker module (.mod), or a WAV or 8SVX sample as an instrument.'],
    ['an S3M module', withStart('SCRM', 44), 'This looks like a Scream Tracker 3 S3M module,'],
    ['an UltraTracker module', withStart('MAS_UTrack_V004'), 'This looks like an UltraTracker ULT module,'],
    ['a Farandole module', withStart('FAR\u00fe'), 'This looks like a Farandole Composer module,'],
    ['no signature', new Uint8Array(2000), 'This has no module signature at offset 1080. It may be a 15-instrument SoundTracker module, which this importer does not read, or not a module at all.'],
    ['a printable unknown signature', buildModule({ signature: 'ABCD' }), 'Not a ProTracker module: the signature at offset 1080 is "ABCD", not M.K. or one of the other tracker ids.'],
    ['an empty order table', buildModule({ order: [] }), 'This module has an empty order table, so there is nothing to play.'],
    ['missing patterns', buildModule({ order: [3] }).subarray(0, 1084 + 1024), 'This module names more patterns than the file contains; it is truncated.'],
  ])('refuses %s', (_name, bytes, message) => {
    expect(() => parseProTrackerModule(bytes)).toThrow(message);
  });
});
