// Offers end-to-end tests the audio preview's handle (see page-audio-test.ts) without loading
// it: a WebDriver session gets window.glimbyLoadAudioTest(), and only the tests that call it
// load the preview and SID modules. Users never get either.
export type AudioTestLoader = () => Promise<void>;

interface TestWindow {
  glimbyLoadAudioTest?: AudioTestLoader;
}

export function offerAudioTestHook(
  target: TestWindow = window as unknown as TestWindow,
  webdriver: boolean = typeof navigator !== 'undefined' && navigator.webdriver,
): void {
  if (!webdriver) return;
  let loading: Promise<void> | null = null;
  target.glimbyLoadAudioTest = () =>
    (loading ??= import('./page-audio-test').then((module) => module.installAudioTestHook()));
}
