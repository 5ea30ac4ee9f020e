// Offers a text as a file download: the browser preview's stand-in for saving and exporting.
export function downloadText(fileName: string, text: string, type = 'application/json'): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName.split(/[\\/]/).pop() || fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
