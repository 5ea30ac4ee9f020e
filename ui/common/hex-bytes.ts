// Byte values as the workshops write and read them: "$" and two upper-case hexadecimal
// digits, lists joined by ", ", and typed byte lists read back leniently.

export function hexByte(value: number): string {
  return `$${(value & 0xff).toString(16).toUpperCase().padStart(2, '0')}`;
}

export function hexByteList(bytes: readonly number[]): string {
  return bytes.map(hexByte).join(', ');
}

/**
 * One typed byte: "$" prefixes hexadecimal (and "0x" too when allowed), anything else is
 * decimal. Null for text that is not wholly a number (so "12abc" is refused) or lies
 * outside 0 to 255.
 */
export function parseByteItem(item: string, options: { allow0x?: boolean } = {}): number | null {
  let digits = item;
  let radix = 10;
  if (digits.startsWith('$')) {
    digits = digits.slice(1);
    radix = 16;
  } else if (options.allow0x && /^0x/i.test(digits)) {
    digits = digits.slice(2);
    radix = 16;
  }
  const pattern = radix === 16 ? /^[0-9a-f]+$/i : /^[0-9]+$/;
  if (!pattern.test(digits)) return null;
  const value = Number.parseInt(digits, radix);
  return value <= 255 ? value : null;
}

/** Splits typed byte text on commas and white space, dropping empty items. */
export function byteTextItems(text: string): string[] {
  return text.split(/[\s,]+/).filter((item) => item.length > 0);
}
