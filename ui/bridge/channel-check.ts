// What the script-message channel can carry, checked before a message is sent. The web
// process drops a message nested tens of thousands deep without a word (the page's promise
// never settles), and a lone surrogate half cannot be written as UTF-8 for the core: both
// are refused here, with a sentence that says where.

/** Deeper than any command's arguments will ever be; far below where sending fails. */
export const MAX_MESSAGE_DEPTH = 64;

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

function isWellFormed(text: string): boolean {
  const native = (text as { isWellFormed?: () => boolean }).isWellFormed;
  return typeof native === 'function' ? native.call(text) : !LONE_SURROGATE.test(text);
}

/** Why the message to `name` cannot be sent, or null when it can. Walks without recursion. */
export function channelProblem(name: string, args: unknown): string | null {
  const pending: Array<{ value: unknown; where: string; depth: number }> = [{ value: args, where: 'args', depth: 1 }];
  while (pending.length > 0) {
    const { value, where, depth } = pending.pop()!;
    if (typeof value === 'string') {
      if (!isWellFormed(value)) {
        return `The message to ${name} holds text that is not valid Unicode (a lone surrogate half) in ${where}, which the channel cannot carry.`;
      }
      continue;
    }
    if (value === null || typeof value !== 'object' || ArrayBuffer.isView(value)) continue;
    if (depth > MAX_MESSAGE_DEPTH) {
      return `The message to ${name} is nested deeper than ${MAX_MESSAGE_DEPTH} levels (at ${where}), which the channel cannot carry.`;
    }
    if (Array.isArray(value)) {
      // Long lists of numbers (bytes) need no look inside.
      for (let i = value.length - 1; i >= 0; i -= 1) {
        const item: unknown = value[i];
        if (item !== null && (typeof item === 'object' || typeof item === 'string')) pending.push({ value: item, where: `${where}[${i}]`, depth: depth + 1 });
      }
      continue;
    }
    for (const [key, item] of Object.entries(value as Record<string, unknown>)) {
      if (!isWellFormed(key)) {
        return `The message to ${name} holds a key that is not valid Unicode (a lone surrogate half) in ${where}, which the channel cannot carry.`;
      }
      pending.push({ value: item, where: `${where}.${key}`, depth: depth + 1 });
    }
  }
  return null;
}
