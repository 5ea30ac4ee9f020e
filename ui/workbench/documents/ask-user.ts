// Yes-or-no questions before a destructive step (closing an edited tab, reloading over edits).
// The web view shows the page's confirm as a native dialog.
let asker: (question: string) => Promise<boolean> = async (question) =>
  typeof window !== 'undefined' && typeof window.confirm === 'function' ? window.confirm(question) : false;

export function askUser(question: string): Promise<boolean> {
  return asker(question);
}

// Tests answer the questions themselves.
export function setAsker(next: (question: string) => Promise<boolean>): void {
  asker = next;
}

// A line of text from the user (a new name), or null when cancelled. The web view shows the
// page's prompt as a native dialog.
let textAsker: (question: string, value: string) => Promise<string | null> = async (question, value) =>
  typeof window !== 'undefined' && typeof window.prompt === 'function' ? window.prompt(question, value) : null;

export function askUserText(question: string, value: string): Promise<string | null> {
  return textAsker(question, value);
}

// Tests answer the prompts themselves.
export function setTextAsker(next: (question: string, value: string) => Promise<string | null>): void {
  textAsker = next;
}
