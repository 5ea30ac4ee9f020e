// The rules an include name must pass before an export writes `src/{name}`. Each returns the
// name to write (with `.cbi`) or null when the name is refused. Pure.

function withCbi(name: string): string {
  return /\.cbi$/i.test(name) ? name : `${name}.cbi`;
}

/** Rule B: trimmed, `.cbi` added; subfolders with "/" allowed, but no "\", and no empty, "." or ".." segment. */
export function includeNameRuleB(raw: string): string | null {
  const trimmed = raw.trim();
  if (trimmed === '') return null;
  // Segments are checked as typed, so "dir/" or ".." cannot pass once ".cbi" is appended.
  const badSegment = (segment: string) => segment === '' || segment === '.' || segment === '..';
  if (trimmed.includes('\\') || trimmed.split('/').some(badSegment)) return null;
  return withCbi(trimmed);
}

/** Rule A: rule B, and the name must end in `-sprites.cbi`. */
export function includeNameRuleA(raw: string): string | null {
  const name = includeNameRuleB(raw);
  return name !== null && /-sprites\.cbi$/i.test(name) ? name : null;
}

/** Rule C: `.cbi` added, no trimming; refused when blank or holding a folder separator. */
export function includeNameRuleC(raw: string): string | null {
  if (raw.trim() === '' || /[\\/]/.test(raw)) return null;
  return withCbi(raw);
}
