import { describe, expect, it } from 'vitest';
import { buildPsid } from './psid-fixture';
import { captureSidTune, findLoop } from './sid-capture';
import { parseSidFile } from './sid-file';

// init at $1000: volume 15. Nine bytes, padded so the player starts at $1009.
const INIT_VOLUME = [0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0x60, 0xea, 0xea, 0xea];
// A player that keeps voice 1's gate on for 49 frames, then off for good (counter in $F0).
const GATE_FOR_49_FRAMES = [
  0xe6, 0xf0, 0xa5, 0xf0, 0xc9, 0x32, 0xb0, 0x06, 0xa9, 0x11, 0x8d, 0x04, 0xd4, 0x60,
  0xa9, 0x3c, 0x85, 0xf0, 0xa9, 0x10, 0x8d, 0x04, 0xd4, 0x60,
];

function capture(fields: Parameters<typeof buildPsid>[0], data: number[], options = {}) {
  return captureSidTune(parseSidFile(buildPsid(fields, data)), options);
}

describe('register capture', () => {
  it('records the registers each frame, the gate starts, and stops at 8 s of silence', () => {
    const result = capture({ initAddress: 0x1000, playAddress: 0x1009 }, [...INIT_VOLUME, ...GATE_FOR_49_FRAMES]);
    expect(result.captureRate).toBe(50);
    expect(result.frames).toHaveLength(50);
    expect(result.frames[0][4]).toBe(0x11);
    expect(result.frames[0][24]).toBe(0x0f);
    expect(result.frames[49][4]).toBe(0x10);
    expect(result.gateStarts).toEqual([[0], [], []]);
    expect(result.warnings).toEqual(["The tune's music stops 1.0s in; the capture ends there rather than recording the silence."]);
  });

  it('calls a player installed at $0314 when the play address is 0', () => {
    // init: point $0314/$0315 at $1010, set the volume.
    const init = [0xa9, 0x10, 0x8d, 0x14, 0x03, 0xa9, 0x10, 0x8d, 0x15, 0x03, 0xa9, 0x0f, 0x8d, 0x18, 0xd4, 0x60];
    const result = capture({ initAddress: 0x1000, playAddress: 0 }, [...init, ...GATE_FOR_49_FRAMES]);
    expect(result.frames).toHaveLength(50);
    expect(result.frames[0][4]).toBe(0x11);
  });

  it('refuses a tune without a player to call', () => {
    expect(() => capture({ initAddress: 0x1000, playAddress: 0 }, [0x60])).toThrow(
      "This tune's player installs no interrupt handler, so there is nothing to call each frame.",
    );
  });

  it('reports an init routine that stops or never ends', () => {
    expect(() => capture({ initAddress: 0x1000, playAddress: 0x1000 }, [0x02])).toThrow(
      'the player hit a break instruction with no handler (opcode $02 at $1000).',
    );
    expect(() => capture({ initAddress: 0x1000, playAddress: 0x1000 }, [0x4c, 0x00, 0x10])).toThrow(
      "the player's init routine did not finish, so the tune cannot be started.",
    );
  });

  it('ends the capture at a frame whose call spends 400,000 cycles and keeps the frames before it', () => {
    // play at $1009: on the tenth call loop forever, else gate voice 1 on.
    const play = [0xe6, 0xf0, 0xa5, 0xf0, 0xc9, 0x0a, 0xd0, 0x03, 0x4c, 0x11, 0x10, 0xa9, 0x11, 0x8d, 0x04, 0xd4, 0x60];
    const result = capture({ initAddress: 0x1000, playAddress: 0x1009 }, [...INIT_VOLUME, ...play]);
    expect(result.frames).toHaveLength(9);
    expect(result.warnings).toEqual(['The player did not return within its cycle budget at frame 9; the import stops there.']);
  });

  it('stops at the wall-clock deadline', () => {
    let clock = 0;
    const result = capture({ initAddress: 0x1000, playAddress: 0x1009 }, [...INIT_VOLUME, ...GATE_FOR_49_FRAMES], {
      now: () => (clock += 2000),
    });
    expect(result.frames).toHaveLength(7);
    expect(result.warnings[0]).toBe('The player is slow: 7 frames took over 15 seconds, so the import stops there.');
  });

  it('runs a CIA-timed subtune at its own rate', () => {
    // init: timer 9852 (about 100 calls a second on PAL).
    const init = [0xa9, 0x7c, 0x8d, 0x04, 0xdc, 0xa9, 0x26, 0x8d, 0x05, 0xdc, 0x60];
    const result = capture({ initAddress: 0x1000, playAddress: 0x100b, speed: 1 }, [...init, ...GATE_FOR_49_FRAMES]);
    expect(result.playerRate).toBeCloseTo(100.005, 2);
    expect(result.ciaTimed).toBe(true);
    expect(result.warnings[0]).toBe(
      'This subtune is driven by a CIA timer at about 100.0 calls a second rather than the video rate; the import runs the player at its own rate.',
    );
  });

  it('captures every second call of a 200 Hz player', () => {
    const init = [0xa9, 0x3d, 0x8d, 0x04, 0xdc, 0xa9, 0x13, 0x8d, 0x05, 0xdc, 0x60]; // 4925: 200.05 Hz
    const result = capture({ initAddress: 0x1000, playAddress: 0x100b, speed: 1 }, [...init, ...GATE_FOR_49_FRAMES]);
    expect(result.captureRate).toBeCloseTo(100.02, 1);
    expect(result.warnings[1]).toBe(
      "This subtune's player is called about 200 times a second, which is faster than the 120 the import transcribes at; every 2nd call is captured and the ticks between are lost.",
    );
    expect(result.frames).toHaveLength(25);
  });

  it('skips KERNAL calls and names them, and keeps a second chip out of the capture', () => {
    // play: JSR $FFD2; STA $D424 (second chip's control); RTS
    const play = [0x20, 0xd2, 0xff, 0xa9, 0x11, 0x8d, 0x24, 0xd4, 0x60];
    const result = capture({ version: 3, initAddress: 0x1000, playAddress: 0x1009, secondSid: 0x42 }, [...INIT_VOLUME, ...play]);
    expect(result.frames[0][4]).toBe(0);
    expect(result.warnings.slice(-2)).toEqual([
      "The player calls the C64's ROM ($ffd2); those calls were skipped, which is right for housekeeping but would matter if the tune reads data from the ROM.",
      "This tune uses more than one SID chip; only the first chip's registers are imported.",
    ]);
  });
});

/** Frames whose voice 1 frequency follows `value(frame)` with the gate on. */
function synthetic(count: number, value: (frame: number) => number): Uint8Array[] {
  return Array.from({ length: count }, (_, frame) => {
    const registers = new Uint8Array(25);
    registers[0] = value(frame);
    registers[4] = 0x11;
    registers[24] = 0x0f;
    return registers;
  });
}

describe('loop detection', () => {
  it.each([
    ['a period from the start', synthetic(1000, (f) => f % 200), { start: 0, length: 200 }],
    ['a period after an intro', synthetic(1000, (f) => (f < 100 ? 250 : (f - 100) % 200)), { start: 100, length: 200 }],
    ['no repeat', synthetic(1000, (f) => (f * 7) % 256 ^ (f >> 8)), null],
    ['too short to tell', synthetic(200, (f) => f % 20), null],
  ])('finds %s', (_name, frames, loop) => {
    expect(findLoop(frames)).toEqual(loop);
  });
});
