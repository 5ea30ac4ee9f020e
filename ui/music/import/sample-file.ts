// A single recording read from a WAV or an IFF 8SVX file: its rate and its frames as mono
// values in -1..1 (channels averaged), plus the file's own signed bytes where it has them
// (8-bit mono WAV, 8SVX), which an Amiga sample keeps unchanged when it needs no resampling.
import { stripControlCharacters } from '../../common/generated-text';

export interface SampleRecording {
  /** The name the file carries (WAV INAM, 8SVX NAME), else empty. */
  name: string;
  rate: number;
  /** Bits per sample of the source (8 for 8SVX). */
  bits: number;
  frames: Float32Array;
  /** The source's own signed 8-bit samples, when it is 8-bit mono. */
  bytes: Int8Array | null;
}

const COMPRESSED_WAV_KINDS: Record<number, string> = {
  2: 'Microsoft ADPCM',
  6: 'A-law',
  7: 'mu-law',
  17: 'IMA ADPCM',
  85: 'MP3',
};
const PCM = 1;
const FLOAT = 3;
const EXTENSIBLE = 65534;

function tag(bytes: Uint8Array, at: number): string {
  return String.fromCharCode(...bytes.subarray(at, at + 4));
}

/** The file name without folders and extension, as messages name a sample. */
export function sampleDisplayName(fileName: string): string {
  const base = fileName.split(/[\\/]/).pop() ?? '';
  const dot = base.lastIndexOf('.');
  return (dot > 0 ? base.slice(0, dot) : base) || 'Sample';
}

/** Reads a WAV or 8SVX file; anything else is refused with one sentence naming the file. */
export function readSampleFile(bytes: Uint8Array, fileName: string): SampleRecording {
  if (tag(bytes, 0) === 'RIFF' && tag(bytes, 8) === 'WAVE') return readWav(bytes);
  if (tag(bytes, 0) === 'FORM') return read8svx(bytes);
  throw new Error(`${sampleDisplayName(fileName)} is not a WAV or an IFF 8SVX sample, so it cannot be read as an Amiga instrument.`);
}

function headerText(bytes: Uint8Array): string {
  let text = '';
  for (const byte of bytes) {
    if (byte === 0) break;
    text += String.fromCharCode(byte);
  }
  return stripControlCharacters(text).trim();
}

export function readWav(bytes: Uint8Array): SampleRecording {
  if (bytes.length < 12 || tag(bytes, 0) !== 'RIFF' || tag(bytes, 8) !== 'WAVE') throw new Error('This is not a RIFF/WAVE file.');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let format: { tag: number; channels: number; rate: number; bits: number } | null = null;
  let data: Uint8Array | null = null;
  let name = '';
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = tag(bytes, at);
    const size = view.getUint32(at + 4, true);
    const body = bytes.subarray(at + 8, Math.min(bytes.length, at + 8 + size));
    if (id === 'fmt ' && body.length >= 16) {
      const fields = new DataView(body.buffer, body.byteOffset, body.byteLength);
      let formatTag = fields.getUint16(0, true);
      // The extensible form names its real encoding in the sub-format's first two bytes.
      if (formatTag === EXTENSIBLE && body.length >= 40) formatTag = fields.getUint16(24, true);
      format = { tag: formatTag, channels: fields.getUint16(2, true), rate: fields.getUint32(4, true), bits: fields.getUint16(14, true) };
    } else if (id === 'data') {
      data = body;
    } else if (id === 'LIST' && tag(body, 0) === 'INFO') {
      for (let inner = 4; inner + 8 <= body.length; ) {
        const innerSize = new DataView(body.buffer, body.byteOffset + inner + 4, 4).getUint32(0, true);
        if (tag(body, inner) === 'INAM') name = headerText(body.subarray(inner + 8, inner + 8 + innerSize));
        inner += 8 + innerSize + (innerSize & 1);
      }
    }
    if (size === 0 && id !== 'data') break;
    at += 8 + size + (size & 1);
  }
  if (format === null) throw new Error('The WAV file has no format chunk, so its samples cannot be read.');
  if (data === null) throw new Error('The WAV file has no data chunk.');
  if (format.tag !== PCM && format.tag !== FLOAT) {
    const kind = COMPRESSED_WAV_KINDS[format.tag] ?? `format ${format.tag}`;
    throw new Error(`The WAV file is ${kind}, which is compressed. Export it as uncompressed PCM and try again.`);
  }
  if (format.bits % 8 !== 0) throw new Error(`The WAV file declares ${format.bits}-bit samples, which is not a whole number of bytes.`);
  const readable = format.tag === PCM ? [8, 16, 24, 32].includes(format.bits) : [32, 64].includes(format.bits);
  if (!readable) throw new Error(`The WAV file declares ${format.bits}-bit samples, which this importer does not read.`);
  if (format.channels === 0) throw new Error('The WAV file declares no channels, so its samples cannot be read.');
  if (format.rate === 0) throw new Error('The WAV file declares a sample rate of 0 Hz, so its samples cannot be read.');

  const width = format.bits / 8;
  const frameWidth = width * format.channels;
  const count = Math.floor(data.length / frameWidth);
  const samples = new DataView(data.buffer, data.byteOffset, data.byteLength);
  const read = sampleReader(samples, format.tag, format.bits);
  const frames = new Float32Array(count);
  for (let frame = 0; frame < count; frame++) {
    let sum = 0;
    for (let channel = 0; channel < format.channels; channel++) sum += read(frame * frameWidth + channel * width);
    frames[frame] = sum / format.channels;
  }
  let own: Int8Array | null = null;
  if (format.bits === 8 && format.channels === 1) own = Int8Array.from(data.subarray(0, count), (value) => value - 128);
  return { name, rate: format.rate, bits: format.bits, frames, bytes: own };
}

function sampleReader(view: DataView, formatTag: number, bits: number): (at: number) => number {
  if (formatTag === FLOAT) return bits === 32 ? (at) => view.getFloat32(at, true) : (at) => view.getFloat64(at, true);
  switch (bits) {
    case 8:
      return (at) => (view.getUint8(at) - 128) / 128;
    case 16:
      return (at) => view.getInt16(at, true) / 32768;
    case 24:
      return (at) => ((view.getUint8(at) | (view.getUint8(at + 1) << 8) | (view.getInt8(at + 2) << 16)) / 8388608);
    default:
      return (at) => view.getInt32(at, true) / 2147483648;
  }
}

export function read8svx(bytes: Uint8Array): SampleRecording {
  if (bytes.length < 12 || tag(bytes, 0) !== 'FORM') throw new Error('This is not an IFF file.');
  const type = tag(bytes, 8);
  if (type === '16SV') throw new Error('This is a 16SV file. Convert it to 8SVX or WAV and try again.');
  if (type !== '8SVX') throw new Error(`This IFF file is ${stripControlCharacters(type)}, not an 8SVX sample.`);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let rate: number | null = null;
  let compression = 0;
  let body: Uint8Array | null = null;
  let name = '';
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = tag(bytes, at);
    const size = view.getUint32(at + 4, false);
    const chunk = bytes.subarray(at + 8, Math.min(bytes.length, at + 8 + size));
    if (id === 'VHDR' && chunk.length >= 20) {
      rate = (chunk[12] << 8) | chunk[13];
      compression = chunk[15];
    } else if (id === 'NAME') {
      name = headerText(chunk);
    } else if (id === 'BODY') {
      body = chunk;
    }
    at += 8 + size + (size & 1);
  }
  if (rate === null) throw new Error('The 8SVX file has no VHDR chunk, so its sample rate is unknown.');
  if (body === null) throw new Error('The 8SVX file has no BODY chunk.');
  if (rate === 0) throw new Error('The 8SVX file declares a sample rate of 0 Hz, so its samples cannot be read.');
  if (compression !== 0) {
    throw new Error('The 8SVX file is compressed, which this importer does not read. Save it uncompressed and try again.');
  }
  const own = new Int8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.length));
  const frames = Float32Array.from(own, (value) => value / 128);
  return { name, rate, bits: 8, frames, bytes: own };
}
