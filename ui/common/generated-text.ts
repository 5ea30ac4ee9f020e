// Text that lands in generated include files. A name read from a file or typed by the user
// may hold a line break; in a comment line of an include the rest of the name would then
// become live code, so generated text never carries control characters.

const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/g;

/** The text with every control character (C0, DEL, C1, line and paragraph separators) removed. */
export function stripControlCharacters(text: string): string {
  return text.replace(CONTROL_CHARACTERS, '');
}
