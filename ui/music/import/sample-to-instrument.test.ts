import { describe, expect, it } from 'vitest';
import { base64ToBytes } from '../song/paula';
import { createDefaultSong } from '../song/song-model';
import { build8svx, buildWav, encodeSamples, sineSamples } from './sample-fixture';
import { importSampleAsInstrument, resampleLinear } from './sample-to-instrument';

const song = createDefaultSong();
const sampleBytes = (result: ReturnType<typeof importSampleAsInstrument>) => base64ToBytes(result.song.amigaSamples!.at(-1)!.data);

describe('sample to instrument', () => {
  it('resamples 1 s of 44.1 kHz 16-bit stereo to Paula’s fastest rate and raises its level', () => {
    const wav = buildWav({ channels: 2, rate: 44100, bits: 16, data: encodeSamples(sineSamples(44100, 1, 0.25, 2), 16) });
    const result = importSampleAsInstrument(wav, 'C:\\kits\\pad.wav', song);
    const sample = result.song.amigaSamples![0];
    expect(sample).toMatchObject({ id: 1, name: 'pad', lengthBytes: 28604, loopStartBytes: 0, loopLengthBytes: 0, volume: 64, finetune: 0, homePeriod: 124 });
    const peak = Math.max(...sampleBytes(result).map(Math.abs));
    expect(peak).toBeGreaterThanOrEqual(123);
    expect(peak).toBeLessThanOrEqual(125);
    expect(result.report).toEqual([
      'Imported pad: 28604 bytes, 1.00 s at 28604 Hz, one shot.',
      'It plays at its recorded speed on middle C (period 124) and transposes from there; notes above C-4 would need a period Paula cannot fetch.',
      'Resampled 44100 Hz down to 28604 Hz, the fastest Paula can fetch.',
      'Normalised by 11.9 dB to use the 8-bit range.',
    ]);
  });

  it('fits a 10 s recording into one pass at the rate that fits', () => {
    const wav = buildWav({ rate: 22050, bits: 16, data: encodeSamples(sineSamples(22050, 10, 0.98), 16) });
    const result = importSampleAsInstrument(wav, 'long.wav', song);
    expect(result.song.amigaSamples![0]).toMatchObject({ lengthBytes: 65534, homePeriod: 541 });
    expect(result.report).toEqual([
      'Imported long: 65534 bytes, 10.00 s at 6553 Hz, one shot.',
      'It plays at its recorded speed on middle C (period 541) and transposes from there; notes above D-6 would need a period Paula cannot fetch.',
      'Resampled to 6553 Hz so the 10.0 s sample fits the 65534 bytes one Paula voice can replay.',
    ]);
  });

  it('refuses a recording that would need less than 4,000 Hz', () => {
    const wav = buildWav({ rate: 22050, bits: 8, data: new Uint8Array(22050 * 20).fill(128) });
    expect(() => importSampleAsInstrument(wav, 'speech.wav', song)).toThrow(
      'speech is 20.0 s (441000 bytes), and Paula can replay at most 65534 bytes in one pass - which would mean resampling it to 3276 Hz. Trim it to a couple of seconds and import it again.',
    );
  });

  it.each([
    ['24-bit PCM', { bits: 24 }],
    ['32-bit PCM', { bits: 32 }],
    ['32-bit float', { tag: 3, bits: 32, float: true }],
    ['64-bit float', { tag: 3, bits: 64, float: true }],
    ['extensible float', { subFormat: 3, bits: 32, float: true }],
    ['extensible PCM', { subFormat: 1, bits: 16 }],
  ])('reads %s and normalises it to the 8-bit range', (_kind, format) => {
    const { float, ...header } = { float: false, ...format };
    const wav = buildWav({ rate: 8000, ...header, data: encodeSamples([0.5, -0.25, 0, 0.25], header.bits, float) });
    const result = importSampleAsInstrument(wav, 'x.wav', song);
    expect([...sampleBytes(result)]).toEqual([124, -62, 0, 62]);
    expect(result.report).toContain('Normalised by 5.8 dB to use the 8-bit range.');
  });

  it('lowers a float recording that goes past full scale instead of clipping it, and says so', () => {
    const wav = buildWav({ rate: 8000, tag: 3, bits: 32, data: encodeSamples([2, -1, 0.5, 0], 32, true) });
    const result = importSampleAsInstrument(wav, 'hot.wav', song);
    expect([...sampleBytes(result)]).toEqual([124, -62, 31, 0]);
    expect(result.report).toContain('The recording peaks 6.0 dB above full scale; it was lowered by 6.2 dB so nothing clips.');
  });

  it('keeps an 8SVX recording’s own bytes at its rate, without raising them', () => {
    const body = Int8Array.from({ length: 101 }, (_, i) => ((i * 37) % 61) - 30);
    const result = importSampleAsInstrument(build8svx(8363, body, 'Bell'), 'bell.8svx', song);
    expect([...sampleBytes(result)]).toEqual([...body]);
    expect(result.song.amigaSamples![0]).toMatchObject({ name: 'Bell', homePeriod: 424, lengthBytes: 101 });
    expect(result.report).toEqual([
      'Imported Bell: 101 bytes, 0.01 s at 8363 Hz, one shot.',
      'It plays at its recorded speed on middle C (period 424) and transposes from there; notes above A-5 would need a period Paula cannot fetch.',
    ]);
  });

  it('adds a sample and an instrument after the song’s own, copied from its first instrument', () => {
    const base = { ...createDefaultSong(), amigaSamples: [{ id: 7, name: 'old', data: 'AA==', lengthBytes: 1, loopStartBytes: 0, loopLengthBytes: 0, volume: 64, finetune: 0 }] };
    base.instruments = [{ ...base.instruments[0], id: 3, sustain: 0.2, arpeggio: [0, 4], envelope: { levels: [64, 32, 0, 0], rates: [0, 5, 5, 0], sustain: -1 } }, { ...base.instruments[1], id: 9 }];
    const wav = buildWav({ rate: 8000, bits: 8, data: Uint8Array.from([128, 200, 56, 128, 130]) });
    const result = importSampleAsInstrument(wav, 'hit.wav', base, { loop: true });
    expect(result.instrumentId).toBe(10);
    expect(result.song.instruments.at(-1)).toEqual({ ...base.instruments[0], id: 10, name: 'hit', sustain: 1, arpeggio: [0], sample: 8 });
    expect(result.song.amigaSamples!.map((sample) => [sample.id, sample.loopLengthBytes])).toEqual([[7, 0], [8, 4]]);
    expect([...sampleBytes(result)]).toEqual([0, 72, -72, 0, 2]);
    expect(result.report[0]).toBe('Imported hit: 5 bytes, 0.00 s at 8000 Hz, looping.');
    expect(base.instruments).toHaveLength(2);
  });

  it.each([
    ['A-law', buildWav({ tag: 6, rate: 8000, bits: 8, data: new Uint8Array(4) }), 'The WAV file is A-law, which is compressed. Export it as uncompressed PCM and try again.'],
    ['no frames', buildWav({ rate: 8000, bits: 16, data: new Uint8Array(1) }), 'empty has no samples in it.'],
    ['not a sample', Uint8Array.from([1, 2, 3]), 'empty is not a WAV or an IFF 8SVX sample, so it cannot be read as an Amiga instrument.'],
  ])('refuses %s with one sentence', (_name, bytes, message) => {
    expect(() => importSampleAsInstrument(bytes, 'empty.wav', song)).toThrow(message);
  });

  it('refuses a song without instruments', () => {
    const wav = buildWav({ rate: 8000, bits: 8, data: new Uint8Array(4) });
    expect(() => importSampleAsInstrument(wav, 'a.wav', { ...song, instruments: [] })).toThrow('This song has no instruments to base an imported one on.');
  });

  it('interpolates between neighbours and ends on the last frame', () => {
    expect([...resampleLinear(Float32Array.from([0, 1, 0, -1]), 8)]).toEqual([0, 0.5, 1, 0.5, 0, -0.5, -1, -1]);
    expect([...resampleLinear(Float32Array.from([0, 1, 0, -1]), 2)]).toEqual([0, 0]);
  });

  it('either imports or refuses with one sentence when a WAV is cut anywhere', () => {
    const whole = buildWav({ channels: 2, rate: 8000, bits: 16, data: encodeSamples([0.1, 0.2, 0.3, 0.4], 16) });
    for (let length = 0; length < whole.length; length++) {
      try {
        importSampleAsInstrument(whole.subarray(0, length), 'cut.wav', song);
      } catch (error) {
        expect((error as Error).message).toMatch(/^(cut|The WAV file|This is not)[^\n]*\.$/);
      }
    }
  });
});
