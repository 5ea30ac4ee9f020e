// The submit of a workshop's New dialog: a name with no folder in it goes to the host's create
// flow, and the dialog closes once the file exists.

export function submitNewAssetName(noun: string, create: ((name: string) => Promise<boolean>) | undefined, close: () => void) {
  return async (typed: string): Promise<string | null> => {
    if (typed.trim() === '' || /[\\/]/.test(typed)) return `Enter a ${noun} name without folder separators.`;
    if (await create?.(typed.trim())) close();
    return null;
  };
}
