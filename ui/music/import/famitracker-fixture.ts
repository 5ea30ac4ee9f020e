// Builds FamiTracker .ftm files for tests and benchmarks, in each block version's layout.

export interface FtmCell {
  track?: number;
  channel: number;
  pattern: number;
  row: number;
  /** 1..12 a note, 13 release, 14 halt, 0 none. */
  note: number;
  octave: number;
  /** 64 for none. */
  instrument?: number;
  /** 16 for none. */
  volume?: number;
  /** (effect number, parameter) per effect column. */
  effects?: [number, number][];
}

export interface FtmInstrument {
  index: number;
  /** 1 for 2A03; other kinds are written in their own layouts. */
  type?: number;
  name: string;
  /** Sequence index per type (volume, arpeggio, pitch, hi-pitch, duty); -1 off. */
  sequences?: number[];
}

export interface FtmSequence {
  index: number;
  type: number;
  values: number[];
  /** Arpeggio: 0 absolute, 1 fixed, 2 relative (block versions 4 and 6 store it). */
  setting?: number;
}

export interface FtmOptions {
  signature?: string;
  fileVersion?: number;
  /** Block versions; the defaults are those of file version $0440. */
  versions?: Partial<Record<'PARAMS' | 'HEADER' | 'INSTRUMENTS' | 'SEQUENCES' | 'FRAMES' | 'PATTERNS', number>>;
  expansion?: number;
  channels?: number;
  /** 0 NTSC, 1 PAL. */
  machine?: number;
  title?: string;
  author?: string;
  trackNames?: string[];
  /** Effect columns − 1, per channel. */
  effectColumns?: number[];
  instruments?: FtmInstrument[];
  sequences?: FtmSequence[];
  /** The speed field of the FRAMES block (and of a version 1 PARAMS block). */
  speed?: number;
  tempo?: number;
  rows?: number;
  /** One pattern number per channel, per frame (first track; later tracks get one frame of 0s). */
  frames?: number[][];
  cells?: FtmCell[];
  /** Extra blocks written before END. */
  extraBlocks?: number[][];
  /** Leaves END out. */
  noEnd?: boolean;
}

export const FTM_BLOCK_VERSIONS = { PARAMS: 6, HEADER: 3, INSTRUMENTS: 6, SEQUENCES: 6, FRAMES: 3, PATTERNS: 4 };

export function le32(value: number): number[] {
  return [value & 0xff, (value >>> 8) & 0xff, (value >>> 16) & 0xff, (value >>> 24) & 0xff];
}

export function ascii(text: string): number[] {
  return [...text].map((c) => c.charCodeAt(0) & 0xff);
}

function fixedText(text: string, length: number): number[] {
  const bytes = ascii(text).slice(0, length);
  while (bytes.length < length) bytes.push(0);
  return bytes;
}

export function ftmBlock(name: string, version: number, body: number[], size = body.length): number[] {
  return [...fixedText(name, 16), ...le32(version), ...le32(size), ...body];
}

function instrumentBody(instrument: FtmInstrument, version: number): number[] {
  const type = instrument.type ?? 1;
  const switches = (instrument.sequences ?? [-1, -1, -1, -1, -1]).flatMap((index) => (index >= 0 ? [1, index] : [0, 0]));
  const body = [...le32(instrument.index), type];
  if (type === 1) {
    body.push(...le32(5), ...switches);
    body.push(...new Array((version === 1 ? 6 : 8) * 12 * (version > 5 ? 3 : 2)).fill(0));
  } else if (type === 2 || type === 6) body.push(...le32(5), ...switches);
  else if (type === 3) body.push(...le32(0), ...new Array(8).fill(0));
  else if (type === 4) {
    body.push(...new Array(64 + 32).fill(0), ...le32(0), ...le32(0), ...le32(0));
    for (let i = 0; i < (version > 2 ? 3 : 2); i++) body.push(2, ...le32(-1), ...le32(-1), ...le32(0), 5, 3);
  } else if (type === 5) body.push(...le32(5), ...switches, ...le32(4), ...le32(0), ...le32(2), ...new Array(8).fill(7));
  const name = ascii(instrument.name);
  return [...body, ...le32(name.length), ...name];
}

function sequenceBody(sequence: FtmSequence, version: number): number[] {
  const values = sequence.values.map((value) => value & 0xff);
  if (version === 1) return [...le32(sequence.index), values.length, ...values.flatMap((value) => [value, 0])];
  if (version === 2) return [...le32(sequence.index), ...le32(sequence.type), values.length, ...values.flatMap((value) => [value, 0])];
  const release = version === 4 ? [...le32(-1), ...le32(sequence.setting ?? 0)] : [];
  return [...le32(sequence.index), ...le32(sequence.type), values.length, ...le32(-1), ...release, ...values];
}

export function buildFtm(options: FtmOptions = {}): Uint8Array {
  const versions = { ...FTM_BLOCK_VERSIONS, ...options.versions };
  const fileVersion = options.fileVersion ?? 0x0440;
  const channels = options.channels ?? 5;
  const trackNames = options.trackNames ?? ['New song'];
  const columns = options.effectColumns ?? new Array(channels).fill(0);
  const speed = options.speed ?? 6;
  const frames = options.frames ?? [new Array(channels).fill(0)];
  const blocks: number[][] = [];

  const params = versions.PARAMS === 1 ? le32(speed) : [options.expansion ?? 0];
  params.push(...le32(channels), ...le32(options.machine ?? 0), ...le32(0));
  if (versions.PARAMS >= 3) params.push(...le32(1));
  if (versions.PARAMS >= 4) params.push(...le32(4), ...le32(16));
  if (versions.PARAMS >= 6) params.push(...le32(21));
  blocks.push(ftmBlock('PARAMS', versions.PARAMS, params));
  blocks.push(ftmBlock('INFO', 1, [...fixedText(options.title ?? '', 32), ...fixedText(options.author ?? '', 32), ...fixedText('(c)', 32)]));

  const header: number[] = [];
  if (versions.HEADER === 1) for (let c = 0; c < channels; c++) header.push(c, columns[c] ?? 0);
  else {
    header.push(trackNames.length - 1);
    if (versions.HEADER >= 3) for (const name of trackNames) header.push(...ascii(name), 0);
    for (let c = 0; c < channels; c++) header.push(c, ...trackNames.map((_, track) => (track === 0 ? (columns[c] ?? 0) : 0)));
  }
  blocks.push(ftmBlock('HEADER', versions.HEADER, header));

  const instruments = options.instruments ?? [];
  blocks.push(ftmBlock('INSTRUMENTS', versions.INSTRUMENTS, [...le32(instruments.length), ...instruments.flatMap((instrument) => instrumentBody(instrument, versions.INSTRUMENTS))]));
  const sequences = options.sequences ?? [];
  const sequenceTail = versions.SEQUENCES >= 6 ? sequences.flatMap((sequence) => [...le32(-1), ...le32(sequence.setting ?? 0)]) : [];
  blocks.push(ftmBlock('SEQUENCES', versions.SEQUENCES, [...le32(sequences.length), ...sequences.flatMap((sequence) => sequenceBody(sequence, versions.SEQUENCES)), ...sequenceTail]));

  const frameBody: number[] = [];
  if (versions.FRAMES === 1) frameBody.push(...le32(frames.length), ...le32(channels), ...frames.flat());
  else {
    trackNames.forEach((_, track) => {
      const trackFrames = track === 0 ? frames : [new Array(channels).fill(0)];
      frameBody.push(...le32(trackFrames.length), ...le32(speed));
      if (versions.FRAMES >= 3) frameBody.push(...le32(options.tempo ?? 150));
      frameBody.push(...le32(options.rows ?? 64), ...trackFrames.flat());
    });
  }
  blocks.push(ftmBlock('FRAMES', versions.FRAMES, frameBody));

  const patternBody: number[] = [];
  for (const cell of options.cells ?? []) {
    const effectCount = fileVersion === 0x0200 ? 1 : (columns[cell.channel] ?? 0) + 1;
    const effects = cell.effects ?? [];
    if (versions.PATTERNS > 1) patternBody.push(...le32(cell.track ?? 0));
    patternBody.push(...le32(cell.channel), ...le32(cell.pattern), ...le32(1));
    patternBody.push(...(fileVersion === 0x0200 ? [cell.row] : le32(cell.row)), cell.note, cell.octave, cell.instrument ?? 64, cell.volume ?? 16);
    for (let i = 0; i < effectCount; i++) patternBody.push(...(effects[i] ?? [0, 0]));
  }
  blocks.push(ftmBlock('PATTERNS', versions.PATTERNS, patternBody));
  blocks.push(...(options.extraBlocks ?? []));

  const bytes = [...ascii(options.signature ?? 'FamiTracker Module'), ...le32(fileVersion), ...blocks.flat(), ...(options.noEnd ? [] : ascii('END'))];
  return new Uint8Array(bytes);
}
