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
