// Symbols of a generated include must be unique: two names that clean up alike ("SHIP A",
// "SHIP-A") would otherwise declare one CONST twice, and so would a suffixed repeat that
// meets a name already ending in that suffix ("ship a 2").

/** `base`, or `base_2`, `base_3` … the first one not in `used`; `used` gains the result. */
export function uniqueSymbol(base: string, used: Set<string>): string {
  let unique = base;
  for (let n = 2; used.has(unique); n += 1) unique = `${base}_${n}`;
  used.add(unique);
  return unique;
}

/** Every name the text declares with CONST or PROC, in order, repeats kept. */
export function declaredSymbols(text: string): string[] {
  return [...text.matchAll(/^\s*(?:CONST|PROC)\s+([A-Za-z_][A-Za-z0-9_]*)/gim)].map((match) => match[1].toUpperCase());
}
