// WAV files in memory: 16-bit PCM, the one channel written to both stereo channels. Every
// preview (SID tunes, sound effects, songs) plays such a file in the audio element. Pure.

const HEADER_BYTES = 44;
const BYTES_PER_FRAME = 4;
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

/** An empty WAV file with room for `frames` sample frames: the header is written, the samples are zero. */
export function createWav(frames: number, rate: number): Uint8Array {
  const bytes = new Uint8Array(HEADER_BYTES + frames * BYTES_PER_FRAME);
  const view = new DataView(bytes.buffer);
  const ascii = (offset: number, text: string) => {
    for (let i = 0; i < text.length; i += 1) bytes[offset + i] = text.charCodeAt(i);
  };
  const dataBytes = frames * BYTES_PER_FRAME;
  ascii(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  ascii(8, 'WAVE');
  ascii(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true); // PCM
  view.setUint16(22, 2, true); // channels
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * BYTES_PER_FRAME, true);
  view.setUint16(32, BYTES_PER_FRAME, true);
  view.setUint16(34, 16, true);
  ascii(36, 'data');
  view.setUint32(40, dataBytes, true);
  return bytes;
}

/**
 * Writes samples into a WAV made by createWav, starting at sample frame `frame`. Each sample
 * is clamped to -1..1; negative values scale by 32768 and the rest by 32767, so both ends
 * of the 16-bit range are reached.
 */
export function writeWavSamples(wav: Uint8Array, samples: Float32Array, frame = 0): void {
  const offset = wav.byteOffset + HEADER_BYTES + frame * BYTES_PER_FRAME;
  // Straight 16-bit stores where the platform is little-endian and the data aligned; a DataView otherwise.
  const pcm = LITTLE_ENDIAN && offset % 2 === 0 ? new Int16Array(wav.buffer, offset, samples.length * 2) : null;
  const view = pcm ? null : new DataView(wav.buffer, wav.byteOffset, wav.byteLength);
  for (let i = 0; i < samples.length; i += 1) {
    let sample = samples[i];
    if (!(sample > -1)) sample = sample === sample ? -1 : 0; // NaN writes silence
    else if (sample > 1) sample = 1;
    // Both stores truncate toward zero.
    const value = sample < 0 ? sample * 32768 : sample * 32767;
    if (pcm) {
      pcm[2 * i] = value;
      pcm[2 * i + 1] = value;
    } else {
      const at = HEADER_BYTES + (frame + i) * BYTES_PER_FRAME;
      view!.setInt16(at, value, true);
      view!.setInt16(at + 2, value, true);
    }
  }
}

/** A whole WAV file for one channel of samples. */
export function encodeWav(samples: Float32Array, rate: number): Uint8Array {
  const wav = createWav(samples.length, rate);
  writeWavSamples(wav, samples);
  return wav;
}

/** The number of sample frames a WAV made here holds. */
export function wavFrames(wav: Uint8Array): number {
  return Math.max(0, (wav.length - HEADER_BYTES) / BYTES_PER_FRAME);
}
