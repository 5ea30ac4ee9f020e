// When the completion list may open, and when Enter may take its choice, so that typing
// never fights the user: the list opens while a word (or a directive's "@") is typed
// outside strings and comments, inside the quotes of an @INCLUDE (file names), on an
// option line's value, or when asked for (Ctrl+Space). Pure.

export type CompletionTrigger = 'include' | 'option' | 'word' | null;

const INCLUDE_TYPED = /^\s*@INCLUDE\s+(["'][^"']*|[^\s"']+)$/i;
const OPTION_VALUE = /^\s*@OPTION\s+(TARGET|SYSTEM|OUTPUT_TYPE)\s+[A-Za-z0-9_.-]*$/i;
const WORD_BEFORE = /(@?[A-Za-z_$][A-Za-z0-9_$]*|@)$/;

// before: the line's text before the cursor; tokenClass: the highlighting class of the text
// just before the cursor ("" for none); explicit: asked for with Ctrl+Space.
export function completionTrigger(before: string, tokenClass: string, explicit: boolean): CompletionTrigger {
  if (INCLUDE_TYPED.test(before)) return 'include';
  if (OPTION_VALUE.test(before)) return 'option';
  const inText = /(^|[._])(comment|string)([._]|$)/.test(tokenClass) || insideLineString(before);
  if (inText) return null;
  if (explicit) return 'word';
  return WORD_BEFORE.test(before) ? 'word' : null;
}

// True when the cursor sits in a string or line comment that starts on this line
// (the highlighter may not have reached the cursor yet).
function insideLineString(before: string): boolean {
  let inString = false;
  for (let i = 0; i < before.length; i++) {
    const char = before[i];
    if (inString) {
      if (char === '\\') i++;
      else if (char === '"') inString = false;
    } else if (char === '"') {
      inString = true;
    } else if (char === "'") {
      return true;
    }
  }
  return inString;
}

// The text typed of the word the list completes: Enter takes a choice only when there is one.
export function typedPrefix(before: string): string {
  const include = INCLUDE_TYPED.exec(before);
  if (include) return include[1].replace(/^["']/, '');
  return WORD_BEFORE.exec(before)?.[0] ?? '';
}
