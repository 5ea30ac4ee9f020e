// Builds WAV and 8SVX files for tests and benchmarks, as typed arrays so long recordings stay cheap.

export interface FixtureWav {
  /** 1 PCM, 3 float, 6 A-law…; with `subFormat` the file is written in the extensible form. */
  tag?: number;
  subFormat?: number;
  channels?: number;
  rate: number;
  bits: number;
  /** The data chunk's bytes as stored. */
  data: Uint8Array;
}

function ascii(target: Uint8Array, at: number, text: string): void {
  for (let i = 0; i < text.length; i++) target[at + i] = text.charCodeAt(i);
}

export function buildWav(wav: FixtureWav): Uint8Array {
  const channels = wav.channels ?? 1;
  const fmtSize = wav.subFormat === undefined ? 16 : 40;
  const dataPad = wav.data.length % 2;
  const bytes = new Uint8Array(12 + 8 + fmtSize + 8 + wav.data.length + dataPad);
  const view = new DataView(bytes.buffer);
  ascii(bytes, 0, 'RIFF');
  view.setUint32(4, bytes.length - 8, true);
  ascii(bytes, 8, 'WAVE');
  ascii(bytes, 12, 'fmt ');
  view.setUint32(16, fmtSize, true);
  view.setUint16(20, wav.subFormat === undefined ? (wav.tag ?? 1) : 65534, true);
  view.setUint16(22, channels, true);
  view.setUint32(24, wav.rate, true);
  view.setUint32(28, (wav.rate * channels * wav.bits) / 8, true);
  view.setUint16(32, (channels * wav.bits) / 8, true);
  view.setUint16(34, wav.bits, true);
  if (wav.subFormat !== undefined) {
    view.setUint16(36, 22, true);
    view.setUint16(38, wav.bits, true);
    view.setUint16(44, wav.subFormat, true);
  }
  const dataAt = 20 + fmtSize;
  ascii(bytes, dataAt, 'data');
  view.setUint32(dataAt + 4, wav.data.length, true);
  bytes.set(wav.data, dataAt + 8);
  return bytes;
}

/** Samples in -1..1 stored as PCM of the given width (8, 16, 24, 32) or float (32, 64). */
export function encodeSamples(values: ArrayLike<number>, bits: number, float = false): Uint8Array {
  const width = bits / 8;
  const out = new Uint8Array(values.length * width);
  const view = new DataView(out.buffer);
  for (let i = 0; i < values.length; i++) {
    const value = values[i];
    const at = i * width;
    if (float && bits === 32) view.setFloat32(at, value, true);
    else if (float) view.setFloat64(at, value, true);
    else if (bits === 8) out[at] = Math.round(value * 127) + 128;
    else if (bits === 16) view.setInt16(at, Math.round(value * 32767), true);
    else if (bits === 24) {
      const scaled = Math.round(value * 8388607);
      out[at] = scaled & 0xff;
      out[at + 1] = (scaled >> 8) & 0xff;
      out[at + 2] = (scaled >> 16) & 0xff;
    } else view.setInt32(at, Math.round(value * 2147483647), true);
  }
  return out;
}

/** A sine of the given amplitude, `seconds` long, the same on every channel, interleaved. */
export function sineSamples(rate: number, seconds: number, amplitude: number, channels = 1, hz = 440): Float64Array {
  const frames = Math.round(rate * seconds);
  const out = new Float64Array(frames * channels);
  for (let frame = 0; frame < frames; frame++) {
    const value = amplitude * Math.sin((2 * Math.PI * hz * frame) / rate);
    for (let channel = 0; channel < channels; channel++) out[frame * channels + channel] = value;
  }
  return out;
}

export function build8svx(rate: number, body: Int8Array, name?: string): Uint8Array {
  const chunks: [string, Uint8Array][] = [];
  const vhdr = new Uint8Array(20);
  vhdr[12] = rate >> 8;
  vhdr[13] = rate & 0xff;
  vhdr[14] = 1;
  chunks.push(['VHDR', vhdr]);
  if (name !== undefined) chunks.push(['NAME', Uint8Array.from(name, (c) => c.charCodeAt(0))]);
  chunks.push(['BODY', new Uint8Array(body.buffer, body.byteOffset, body.length)]);
  const size = chunks.reduce((sum, [, chunk]) => sum + 8 + chunk.length + (chunk.length % 2), 12);
  const bytes = new Uint8Array(size);
  const view = new DataView(bytes.buffer);
  ascii(bytes, 0, 'FORM');
  view.setUint32(4, size - 8);
  ascii(bytes, 8, '8SVX');
  let at = 12;
  for (const [id, chunk] of chunks) {
    ascii(bytes, at, id);
    view.setUint32(at + 4, chunk.length);
    bytes.set(chunk, at + 8);
    at += 8 + chunk.length + (chunk.length % 2);
  }
  return bytes;
}
