import { describe, expect, it } from 'vitest';
import { readIncludeHeader } from '../../assets/frame/include-header';
import { exactPlayerFileName, exactPlayerRateWarning, exactPlayerText, type ExactPlayerSource } from './exact-player';
import { decodeRegisterStream, encodeRegisterFrames, streamToHex } from './register-stream';

function frame(values: Record<number, number>): Uint8Array {
  const registers = new Uint8Array(25);
  for (const [register, value] of Object.entries(values)) registers[Number(register)] = value;
  return registers;
}

function tune(frames: Uint8Array[], extra: Partial<ExactPlayerSource['stream']> = {}): ExactPlayerSource {
  const { bytes } = encodeRegisterFrames(frames, { encoding: 'pairs' });
  return { name: 'Intro tune!', stream: { data: streamToHex(bytes), frames: frames.length, rateHz: 50, encoding: 'pairs', ...extra } };
}

/**
 * Runs SIDEX_INIT and then SIDEX_TICK `frames` times the way the generated procedure does,
 * reading SIDEX_FRAMES, SIDEX_LENGTH and SIDEX_DATA out of the include text. Returns the SID's
 * 25 registers after each tick.
 */
function runGeneratedPlayer(text: string, frames: number): Uint8Array[] {
  const constant = (name: string) => Number(new RegExp(`CONST ${name} AS U16 = (\\d+)`).exec(text)![1]);
  const data = /CONST SIDEX_DATA\(\d+\) AS U8 = (.*)\n/.exec(text)![1].split(', ').map(Number);
  const total = constant('SIDEX_FRAMES');
  const length = constant('SIDEX_LENGTH');
  const sid = new Uint8Array(25);
  let at = 0;
  let wait = 0;
  let frame = 0;
  const log: Uint8Array[] = [];
  const tick = () => {
    if (wait > 0) {
      wait -= 1;
    } else {
      if (at >= length) {
        frame += 1;
        if (frame >= total) {
          frame = 0;
          at = 0;
          wait = 0;
        }
        return;
      }
      let atByte = at + 4;
      for (let register = 0; register <= 24; register++) {
        if ((data[at + (register >> 3)] & (1 << (register & 7))) !== 0) sid[register] = data[atByte++];
      }
      wait = data[atByte];
      at = atByte + 1;
      if (wait === 255) {
        wait = data[at] + data[at + 1] * 256;
        at += 2;
      }
    }
    frame += 1;
    if (frame >= total) {
      frame = 0;
      at = 0;
      wait = 0;
    }
  };
  for (let i = 0; i < frames; i++) {
    tick();
    log.push(sid.slice());
  }
  return log;
}

describe('exact register player', () => {
  const frames = [
    ...Array.from({ length: 10 }, () => frame({ 0: 1, 4: 0x11, 24: 15 })),
    ...Array.from({ length: 300 }, () => frame({ 0: 2, 4: 0x10, 24: 15 })),
    ...Array.from({ length: 5 }, (_, i) => frame({ 0: 3 + i, 4: 0x41, 2: i, 24: 15 })),
  ];

  it('matches its golden text', async () => {
    await expect(exactPlayerText(tune(frames))).toMatchFileSnapshot('__golden__/exact-player.cbi');
  });

  it('starts with a music header so a second export is not taken for hand-written code', () => {
    expect(readIncludeHeader(exactPlayerText(tune(frames)))).toEqual({ kind: 'music', name: 'Intro tune!', target: 'c64' });
  });

  it('replays the decoded capture frame by frame, and again after the last frame', () => {
    const source = tune(frames);
    const played = runGeneratedPlayer(exactPlayerText(source), frames.length * 2);
    expect(played.slice(0, frames.length)).toEqual(frames);
    expect(played.slice(frames.length)).toEqual(frames);
  });

  it('plays from the loop start when the capture loops', () => {
    const source = tune(frames, { loopStart: 10, loopFrames: 305 });
    const played = runGeneratedPlayer(exactPlayerText(source), 305);
    expect(played).toEqual(decodeRegisterStream(encodeRegisterFrames(frames).bytes, 'mask', frames.length).slice(10));
    expect(exactPlayerText(source)).toContain('CONST SIDEX_FRAMES AS U16 = 305\n');
  });

  it('names its file beside the tracker player', () => {
    expect(exactPlayerFileName('intro.cbi')).toBe('intro-exact.cbi');
  });

  it.each([
    [50.4, 'PAL', null],
    [49.5, 'PAL', 'This tune\'s own player is called 50 times a second'],
    [100, 'PAL', "This tune's own player is called 100 times a second, and the exact player ticks on FRAME_WAIT - 50 a second. It will play at the wrong speed unless your game calls it at the tune's own rate."],
    [59.6, 'NTSC', null],
  ] as const)('rate %s on %s warns: %s', (rate, clock, warning) => {
    const text = exactPlayerRateWarning(rate, clock);
    if (warning === null) expect(text).toBeNull();
    else expect(text).toContain(warning);
  });
});
