// The question asked before a workshop's unsaved edits are thrown away ("Back to code", a
// Tools-menu choice that starts a fresh asset, opening another asset into it).
// Offers: discardQuestion(names), saveFirstQuestion(names) and askToDiscard(names, ask).

/** The question for the workshops (by heading) whose edits would be lost. */
export function discardQuestion(names: readonly string[]): string {
  const list = names.length <= 1 ? (names[0] ?? 'The workshop') : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
  const verb = names.length > 1 ? 'have' : 'has';
  return `${list} ${verb} unsaved changes. Discard them?`;
}

/** The question when the workshops can save first: Save, Don't Save or Cancel. */
export function saveFirstQuestion(names: readonly string[]): string {
  return discardQuestion(names).replace(/ Discard them\?$/, ' Save them first?');
}

/** True when nothing would be lost, or the user agreed to lose it. */
export async function askToDiscard(names: readonly string[], ask: (question: string) => Promise<boolean>): Promise<boolean> {
  if (names.length === 0) return true;
  return ask(discardQuestion(names));
}
