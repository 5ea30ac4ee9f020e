// Bytes between the page and the core without blowing up. A list of numbers costs up to
// four characters a byte as JSON and 8 bytes or more a number in memory on both sides (a
// 100 MB read took 8 s and 4 GB); so reads stream the bytes as a response body of
// app://localhost/@file, and saves send them as base64 text, a third larger than the bytes.

const FILE_READ_URL = 'app://localhost/@file?path=';

/** The file's bytes; a failed read rejects with the core's message, as a command would. */
export async function readBinaryFile(path: string): Promise<Uint8Array> {
  let response: Response;
  try {
    response = await fetch(FILE_READ_URL + encodeURIComponent(path), { cache: 'no-store' });
  } catch (error) {
    throw `${path}: ${error instanceof Error ? error.message : String(error)}`;
  }
  if (!response.ok) throw await response.text();
  return new Uint8Array(await response.arrayBuffer());
}

/** Base64 of the bytes, in chunks small enough for String.fromCharCode's argument list. */
export function base64OfBytes(bytes: ArrayLike<number>): string {
  const view = bytes instanceof Uint8Array ? bytes : Uint8Array.from(bytes);
  const native = (view as { toBase64?: () => string }).toBase64;
  if (typeof native === 'function') return native.call(view);
  const chunk = 0x8000;
  const parts: string[] = [];
  for (let at = 0; at < view.length; at += chunk) {
    parts.push(String.fromCharCode(...view.subarray(at, at + chunk)));
  }
  return btoa(parts.join(''));
}

/** A save's arguments with its bytes as base64, whatever list or array the caller gave. */
export function compactSaveArguments(args: Record<string, unknown>): Record<string, unknown> {
  const bytes = args.bytes;
  if (typeof bytes === 'string' || bytes === null || typeof bytes !== 'object' || !('length' in bytes)) return args;
  const list = bytes as ArrayLike<unknown>;
  // A list with anything but bytes goes as it is, so the core names what is wrong in it.
  for (let i = 0; i < list.length; i += 1) {
    const item = list[i];
    if (typeof item !== 'number' || !Number.isInteger(item) || item < 0 || item > 255) return args;
  }
  return { ...args, bytes: base64OfBytes(list as ArrayLike<number>) };
}
