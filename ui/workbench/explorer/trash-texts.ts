// The words of a delete: the file goes to the desktop Trash, so the question and the log say so.
export function trashQuestion(name: string): string {
  return `Move ${name} to the Trash?`;
}

export function trashedText(name: string): string {
  return `Moved ${name} to the Trash`;
}
