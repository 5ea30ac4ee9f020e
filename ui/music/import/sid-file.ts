// The header and image of a .sid file (PSID versions 1 to 4; words big-endian). Every
// refusal is one sentence, which the SID workshop shows as "Could not read {file}: …".
import { stripControlCharacters } from '../../common/generated-text';

export type SidClock = 'PAL' | 'NTSC';
export type SidModel = '6581' | '8580' | 'unknown';

export interface SidFile {
  version: number;
  /** Where the image loads, after the load-address rule. */
  loadAddress: number;
  initAddress: number;
  /** 0: the player installs an interrupt handler and is called through $0314. */
  playAddress: number;
  songs: number;
  /** 1-based, within 1..songs. */
  startSong: number;
  /** Bit t set: subtune t + 1 is timed by a CIA timer. */
  speed: number;
  name: string;
  author: string;
  released: string;
  clock: SidClock;
  model: SidModel;
  /** The second and third chips' base addresses, 0 when absent. */
  secondSid: number;
  thirdSid: number;
  image: Uint8Array;
}

const MIN_LENGTH = 118;
const NAME_LENGTH = 32;

function word(bytes: Uint8Array, offset: number): number {
  return (bytes[offset] << 8) | bytes[offset + 1];
}

function upperHex(value: number): string {
  return value.toString(16).toUpperCase().padStart(4, '0');
}

/** Header text: up to the first 0 byte, one character per byte, without control bytes, trimmed. */
function headerText(bytes: Uint8Array, offset: number): string {
  let text = '';
  for (let i = offset; i < offset + NAME_LENGTH && bytes[i] !== 0; i++) text += String.fromCharCode(bytes[i]);
  return stripControlCharacters(text).trim();
}

function extraSid(value: number): number {
  return value === 0 ? 0 : 0xd000 + value * 16;
}

function inside(address: number, start: number, length: number): boolean {
  return address >= start && address < start + length;
}

/** Reads a .sid file, or throws an Error whose message says why it cannot be imported. */
export function parseSidFile(bytes: Uint8Array): SidFile {
  if (bytes.length < MIN_LENGTH) throw new Error('This file is too short to be a .sid file.');
  const magic = String.fromCharCode(...bytes.subarray(0, 4));
  if (magic !== 'PSID' && magic !== 'RSID') {
    throw new Error(`Not a .sid file: it starts with "${stripControlCharacters(magic)}", not PSID or RSID.`);
  }
  if (magic === 'RSID') {
    throw new Error(
      "This is an RSID file, and Glimby Studio cannot import those. An RSID tune is a real C64 program that runs the machine's own KERNAL and BASIC ROM routines, and the studio ships no ROMs to run it with. A PSID file - the header starts with PSID rather than RSID - carries its own player and imports here.",
    );
  }
  const version = word(bytes, 4);
  if (version < 1 || version > 4) throw new Error(`Unsupported .sid version ${version}.`);
  const dataOffset = word(bytes, 6);
  if (dataOffset < (version === 1 ? 118 : 124) || dataOffset > bytes.length) {
    throw new Error(`This .sid file claims its data starts at ${dataOffset}, which is not inside the file.`);
  }
  const headerLoad = word(bytes, 8);
  const initAddress = word(bytes, 10);
  let data = bytes.subarray(dataOffset);
  let loadAddress = headerLoad;
  if (headerLoad === 0) {
    if (data.length < 2) throw new Error('This .sid file is too short to hold its load address.');
    const little = data[0] | (data[1] << 8);
    const big = (data[0] << 8) | data[1];
    data = data.subarray(2);
    // Some files store the embedded address big-endian: take the reading that puts init inside.
    if (inside(initAddress, little, data.length) || little === big) loadAddress = little;
    else if (inside(initAddress, big, data.length)) loadAddress = big;
    else loadAddress = little;
  }
  if (data.length === 0) throw new Error('This .sid file has no loadable data.');
  if (loadAddress + data.length > 0x10000) {
    throw new Error(
      `This .sid file's ${data.length}-byte image at $${upperHex(loadAddress)} runs past the end of the C64's memory.`,
    );
  }
  if (initAddress === 0) {
    throw new Error(
      'This is a BASIC tune (its init address is zero), so it needs the C64\'s BASIC interpreter to play it; a PSID import cannot provide one.',
    );
  }
  if (!inside(initAddress, loadAddress, data.length)) {
    throw new Error(
      `This .sid file's init address $${upperHex(initAddress)} is outside the ${data.length}-byte image at $${upperHex(loadAddress)}.`,
    );
  }
  const songs = Math.max(1, word(bytes, 14));
  const flags = version >= 2 ? word(bytes, 118) : 0;
  const modelBits = (flags >> 4) & 3;
  return {
    version,
    loadAddress,
    initAddress,
    playAddress: word(bytes, 12),
    songs,
    startSong: Math.min(songs, Math.max(1, word(bytes, 16))),
    speed: ((bytes[18] << 24) | (bytes[19] << 16) | (bytes[20] << 8) | bytes[21]) >>> 0,
    name: headerText(bytes, 22),
    author: headerText(bytes, 54),
    released: headerText(bytes, 86),
    clock: flags & 0x08 ? 'NTSC' : 'PAL',
    model: modelBits === 1 ? '6581' : modelBits === 2 ? '8580' : 'unknown',
    secondSid: version >= 3 ? extraSid(bytes[122]) : 0,
    thirdSid: version >= 4 ? extraSid(bytes[123]) : 0,
    image: data.slice(),
  };
}

/** Whether a subtune (1-based) is timed by a CIA timer rather than the video frame. */
export function isCiaTimed(file: SidFile, song: number): boolean {
  const bit = song - 1;
  return bit >= 0 && bit < 32 && ((file.speed >>> bit) & 1) === 1;
}
