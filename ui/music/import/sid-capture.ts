// Runs a .sid tune's own player on the 6502 and records the SID's 25 registers after every
// captured call (the register capture), then looks for the point where the music repeats.
// Pure apart from the clock it is given for the wall-clock deadline.
import { Mos6502, type CpuStop } from './mos6502';
import { isCiaTimed, type SidFile } from './sid-file';

export const SID_REGISTER_COUNT = 25;
const SID_BASE = 0xd400;
const SID_MIRROR_END = 0xd800;
const CIA_TIMER_LOW = 0xdc04;
const CIA_TIMER_HIGH = 0xdc05;
const INTERRUPT_VECTOR = 0x0314;
const CONTROL_REGISTERS = [4, 11, 18];

export const INIT_BUDGET = 2_000_000;
export const PLAY_BUDGET = 400_000;
export const CAPTURE_DEADLINE_MS = 15_000;
export const MAX_CAPTURE_FRAMES = 12_000;
const MAX_CAPTURED_CALLS_PER_SECOND = 120;
const LOOP_MATCH_FRAMES = 128;
const SILENCE_SECONDS = 8;
const CIA_CLOCK = { PAL: 985248, NTSC: 1022727 } as const;
const VIDEO_RATE = { PAL: 50, NTSC: 60 } as const;

/** The registers that make a frame's short signature: no pulse widths, no cutoff. */
const SHORT_SIGNATURE_REGISTERS = [0, 1, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 18, 19, 20, 24];

export interface CaptureLoop {
  start: number;
  length: number;
}

export interface RegisterCapture {
  /** Each frame: the 25 registers $D400..$D418 after that frame's calls. */
  frames: Uint8Array[];
  /** Per voice, the frames at which the player turned the gate bit on. */
  gateStarts: [number[], number[], number[]];
  /** The rate the player is called at, and the rate of kept calls (frames) a second. */
  playerRate: number;
  captureRate: number;
  /** The header clock's video rate (50 or 60). */
  videoRate: number;
  ciaTimed: boolean;
  loop: CaptureLoop | null;
  /** The capture ran into its frame limit rather than ending by itself. */
  reachedFrameLimit: boolean;
  warnings: string[];
}

export interface CaptureOptions {
  /** Milliseconds from a fixed point; the deadline is measured with it. */
  now?: () => number;
  deadlineMs?: number;
  maxFrames?: number;
}

function oneDecimal(value: number): string {
  return value.toFixed(1);
}

function ordinalSuffix(n: number): string {
  return n === 2 ? 'nd' : n === 3 ? 'rd' : 'th';
}

/** What a stopped machine's reason says, as the end of a sentence. */
export function stopReasonText(stop: CpuStop | null): string {
  switch (stop?.reason) {
    case 'unknown-opcode':
      return `the player uses a 6502 instruction this importer does not implement yet (${stop.detail}).`;
    case 'rom':
      return "the player calls into the C64's ROM, which a PSID import cannot provide.";
    case 'brk':
      return `the player hit a break instruction with no handler (${stop.detail}).`;
    default:
      return 'the player did not return in time, so the tune cannot be read.';
  }
}

function gateOn(frame: Uint8Array): boolean {
  return CONTROL_REGISTERS.some((register) => (frame[register] & 1) === 1);
}

function sameFrame(a: Uint8Array, b: Uint8Array): boolean {
  for (let i = 0; i < SID_REGISTER_COUNT; i++) if (a[i] !== b[i]) return false;
  return true;
}

function signature(frame: Uint8Array, registers: readonly number[] | null): string {
  return registers === null ? String.fromCharCode(...frame) : String.fromCharCode(...registers.map((r) => frame[r]));
}

/** The player's rate and its warning, from the header clock and the CIA timer left by init. */
function playerRateOf(file: SidFile, ciaTimed: boolean, timer: number, warnings: string[]): number {
  const video = VIDEO_RATE[file.clock];
  if (!ciaTimed) return video;
  if (timer === 0) {
    warnings.push('This subtune is driven by a CIA timer but left no timer value behind; the import assumes the video frame rate.');
    return video;
  }
  const rate = CIA_CLOCK[file.clock] / timer;
  if (rate >= 1 && rate <= 2000) {
    if (Math.abs(rate - video) > 0.5) {
      warnings.push(
        `This subtune is driven by a CIA timer at about ${oneDecimal(rate)} calls a second rather than the video rate; the import runs the player at its own rate.`,
      );
    }
    return rate;
  }
  warnings.push(
    `This subtune's CIA timer works out to ${oneDecimal(rate)} calls a second, which is not a rate a player could run at; the import assumes the video frame rate.`,
  );
  return video;
}

function romCallWarning(romCalls: readonly number[]): string | null {
  const distinct = [...new Set(romCalls)];
  if (distinct.length === 0) return null;
  const listed = distinct.slice(0, 4).map((address) => `$${address.toString(16).padStart(4, '0')}`);
  const more = distinct.length > 4 ? ', …' : '';
  return `The player calls the C64's ROM (${listed.join(', ')}${more}); those calls were skipped, which is right for housekeeping but would matter if the tune reads data from the ROM.`;
}

/**
 * Loads the tune, runs init, then its player frame by frame. Throws an Error with one sentence
 * when the tune cannot be started; stops during the capture end it with a warning instead.
 */
export function captureSidTune(file: SidFile, options: CaptureOptions = {}): RegisterCapture {
  const now = options.now ?? (() => performance.now());
  const deadlineMs = options.deadlineMs ?? CAPTURE_DEADLINE_MS;
  const maxFrames = options.maxFrames ?? MAX_CAPTURE_FRAMES;
  const started = now();
  const warnings: string[] = [];
  const cpu = new Mos6502();
  cpu.load(file.image, file.loadAddress);

  // The chip as the player leaves it: writes anywhere in $D400..$D7FF reach these 32
  // registers (the chip is mirrored every 32 bytes), except those aimed at a second or third chip.
  const chip = new Uint8Array(32);
  const gateStarts: [number[], number[], number[]] = [[], [], []];
  let frameIndex = 0;
  let timerLow = 0;
  let timer = 0;
  const extraChips = [file.secondSid, file.thirdSid].filter((base) => base !== 0);
  cpu.onIoWrite = (address, value) => {
    if (address === CIA_TIMER_LOW) {
      timerLow = value;
      timer = value;
    } else if (address === CIA_TIMER_HIGH) {
      timer = value * 256 + timerLow;
    }
    if (address < SID_BASE || address >= SID_MIRROR_END) return;
    if (extraChips.some((base) => address >= base && address < base + 32)) return;
    const register = address & 31;
    const before = chip[register];
    chip[register] = value;
    cpu.memory[SID_BASE + register] = value;
    const voice = CONTROL_REGISTERS.indexOf(register);
    if (voice >= 0 && (before & 1) === 0 && (value & 1) === 1) gateStarts[voice].push(frameIndex);
  };

  if (!cpu.call(file.initAddress, INIT_BUDGET, file.startSong - 1, 0, 0)) {
    throw new Error(cpu.stop ? stopReasonText(cpu.stop) : "the player's init routine did not finish, so the tune cannot be started.");
  }

  const ciaTimed = isCiaTimed(file, file.startSong);
  const videoRate = VIDEO_RATE[file.clock];
  const playerRate = playerRateOf(file, ciaTimed, timer, warnings);
  const callsPerFrame = Math.max(1, Math.ceil(playerRate / MAX_CAPTURED_CALLS_PER_SECOND));
  const captureRate = playerRate / callsPerFrame;
  if (callsPerFrame > 1) {
    warnings.push(
      `This subtune's player is called about ${Math.round(playerRate)} times a second, which is faster than the 120 the import transcribes at; every ${callsPerFrame}${ordinalSuffix(callsPerFrame)} call is captured and the ticks between are lost.`,
    );
  }

  const playRoutine = (): number => file.playAddress || cpu.memory[INTERRUPT_VECTOR] | (cpu.memory[INTERRUPT_VECTOR + 1] << 8);
  const routineProblem = (address: number): string | null => {
    if (address === 0) return "This tune's player installs no interrupt handler, so there is nothing to call each frame.";
    if (cpu.isRom(address)) return 'This tune plays through the C64 ROM, which a PSID import cannot provide.';
    return null;
  };
  const firstProblem = routineProblem(playRoutine());
  if (firstProblem !== null) throw new Error(firstProblem);

  const frames: Uint8Array[] = [];
  const silenceLimit = Math.max(1, Math.round(captureRate * SILENCE_SECONDS));
  let quietRun = 0;
  let reachedFrameLimit = true;
  capture: for (frameIndex = 0; frameIndex < maxFrames; frameIndex++) {
    if (now() - started > deadlineMs) {
      warnings.push(
        `The player is slow: ${frameIndex} frames took over ${Math.round(deadlineMs / 1000)} seconds, so the import stops there.`,
      );
      reachedFrameLimit = false;
      break;
    }
    for (let call = 0; call < callsPerFrame; call++) {
      const routine = playRoutine();
      const problem = routineProblem(routine);
      if (problem !== null) {
        warnings.push(problem);
        reachedFrameLimit = false;
        break capture;
      }
      if (!cpu.call(routine, PLAY_BUDGET, 0, 0, 0)) {
        warnings.push(
          cpu.stop
            ? `The player stopped at frame ${frameIndex}: ${stopReasonText(cpu.stop)}`
            : `The player did not return within its cycle budget at frame ${frameIndex}; the import stops there.`,
        );
        reachedFrameLimit = false;
        break capture;
      }
    }
    const frame = chip.slice(0, SID_REGISTER_COUNT);
    const previous = frames[frames.length - 1];
    quietRun = !gateOn(frame) && previous !== undefined && sameFrame(frame, previous) ? quietRun + 1 : 0;
    frames.push(frame);
    if (quietRun >= silenceLimit) {
      // The music stopped where the quiet run began; the silence itself is not kept.
      const silentFrom = frames.length - quietRun;
      frames.length = silentFrom;
      warnings.push(
        `The tune's music stops ${oneDecimal(silentFrom / captureRate)}s in; the capture ends there rather than recording the silence.`,
      );
      reachedFrameLimit = false;
      break;
    }
  }

  const loop = findLoop(frames);
  if (loop !== null) {
    const end = loop.start + loop.length;
    frames.length = Math.min(frames.length, end);
    for (const starts of gateStarts) {
      const kept = starts.filter((frame) => frame < end);
      starts.length = 0;
      starts.push(...kept);
    }
  }
  if (frames.length === 0) {
    throw new Error(`This tune produced no SID output at all. ${warnings.slice(0, 3).join(' ')}`.trim());
  }
  const romWarning = romCallWarning(cpu.romCalls);
  if (romWarning !== null) warnings.push(romWarning);
  if (extraChips.length > 0) warnings.push("This tune uses more than one SID chip; only the first chip's registers are imported.");

  return { frames, gateStarts, playerRate, captureRate, videoRate, ciaTimed, loop, reachedFrameLimit, warnings };
}

/** Whether the signature changes at least once in [start, start + length). */
function changesWithin(signatures: readonly string[], start: number, length: number): boolean {
  for (let i = start + 1; i < Math.min(signatures.length, start + length); i++) if (signatures[i] !== signatures[i - 1]) return true;
  return false;
}

/**
 * Where the music repeats: first a long period on short signatures (matched backwards from the
 * last frame), else the first repeat of a whole-register state that holds for 128 frames.
 */
export function findLoop(frames: readonly Uint8Array[]): CaptureLoop | null {
  const short = frames.map((frame) => signature(frame, SHORT_SIGNATURE_REGISTERS));
  return findLongPeriod(short) ?? findFirstRepeat(frames, short);
}

function findLongPeriod(short: readonly string[]): CaptureLoop | null {
  if (short.length < 2 * LOOP_MATCH_FRAMES + 1) return null;
  const last = short.length - 1;
  for (let earlier = last - LOOP_MATCH_FRAMES; earlier >= 0; earlier--) {
    if (short[earlier] !== short[last]) continue;
    const distance = last - earlier;
    let matched = 0;
    while (last - matched - distance >= 0 && short[last - matched] === short[last - matched - distance]) matched++;
    const start = last - matched + 1 - distance;
    if (matched >= Math.max(256, 2 * distance) && start >= 0 && start <= 0.4 * last && changesWithin(short, start, distance)) {
      return { start, length: distance };
    }
  }
  return null;
}

function findFirstRepeat(frames: readonly Uint8Array[], short: readonly string[]): CaptureLoop | null {
  const long = frames.map((frame) => signature(frame, null));
  const firstSeen = new Map<string, number>();
  for (let current = 0; current < long.length; current++) {
    const first = firstSeen.get(long[current]);
    if (first === undefined) {
      firstSeen.set(long[current], current);
      continue;
    }
    if (first < LOOP_MATCH_FRAMES || current - first < LOOP_MATCH_FRAMES) continue;
    let matches = true;
    for (let back = 0; back < LOOP_MATCH_FRAMES && matches; back++) matches = long[first - back] === long[current - back];
    if (!matches || !changesWithin(long, first, current - first + 1)) continue;
    const period = current - first;
    if (repeatsOnGatedFrames(frames, short, first, period)) return { start: first, length: period };
  }
  return null;
}

/** At least 90 % of the frames sounding now or one period earlier repeat that earlier frame. */
function repeatsOnGatedFrames(frames: readonly Uint8Array[], short: readonly string[], start: number, period: number): boolean {
  let considered = 0;
  let same = 0;
  for (let frame = start + period; frame < frames.length; frame++) {
    if (!gateOn(frames[frame]) && !gateOn(frames[frame - period])) continue;
    considered++;
    if (short[frame] === short[frame - period]) same++;
  }
  return considered === 0 || same >= 0.9 * considered;
}
