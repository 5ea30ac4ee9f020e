// Include symbols and export checks the NES and Atari sprite workshops share.
import { checkIncludeName, SPRITE_SUFFIX_ERROR } from '../c64-sprite/sprite-include';
import { uniqueSymbol } from '../frame/include-symbols';

/**
 * `{prefix}{BASE}` from a file name: the extension stripped, runs of other characters as
 * "_", upper case; `SPRITE_{position}` when nothing is left, `{prefix}SPRITE_…` before a
 * digit, and "_2", "_3" … for a symbol already used (`used` gains the result).
 */
export function spriteSymbolFor(name: string, extension: string, prefix: string, position: number, used: Set<string>): string {
  const lower = name.toLowerCase();
  let base = name;
  if (lower.endsWith(`${extension}.json`)) base = name.slice(0, -(extension.length + 5));
  else if (lower.endsWith(extension)) base = name.slice(0, -extension.length);
  const cleaned = base.replace(/[^A-Za-z0-9]+/g, '_').replace(/^_+|_+$/g, '').toUpperCase() || `SPRITE_${position}`;
  const symbol = /^[0-9]/.test(cleaned) ? `${prefix}SPRITE_${cleaned}` : `${prefix}${cleaned}`;
  return uniqueSymbol(symbol, used);
}

/** The name first, then that a sprite is ticked, then the `-sprites.cbi` ending. */
export function checkSpriteExport(typed: string, ticked: number, noneTicked: string): { ok: true; name: string } | { ok: false; error: string } {
  const checked = checkIncludeName(typed);
  if (!checked.ok) return checked;
  if (ticked === 0) return { ok: false, error: noneTicked };
  if (!/-sprites\.cbi$/i.test(checked.name)) return { ok: false, error: SPRITE_SUFFIX_ERROR };
  return checked;
}
