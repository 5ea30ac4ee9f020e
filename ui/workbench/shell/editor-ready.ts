// The moment the code editor can take a key: start-up work that the first keystroke does
// not need (the tool check, the emulator search) waits for it, so it does not compete with
// the editor's code loading. A window whose editor never mounts goes on after a limit.
let markReady: () => void = () => {};
const ready = new Promise<void>((resolve) => {
  markReady = resolve;
});

export function noteEditorReady(): void {
  markReady();
}

export function whenEditorReady(limitMs = 2_000): Promise<void> {
  return Promise.race([ready, new Promise<void>((resolve) => setTimeout(resolve, limitMs))]);
}
