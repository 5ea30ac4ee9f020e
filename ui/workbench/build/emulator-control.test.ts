// @vitest-environment jsdom
// Stop, Restart and the core's exit report against a recording core.
import { beforeEach, describe, expect, it, vi } from 'vitest';

const sent: string[] = [];
let runFails = false;
let slotHolds: boolean | null = false;
vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn(async (name: string) => {
    sent.push(name);
    if (name === 'run_artifact' && runFails) throw 'Runnable artifact does not exist: /p/build/main.prg';
    return null;
  }),
}));
vi.mock('../../bridge/shell-events', async (actual) => ({
  ...(await actual<typeof import('../../bridge/shell-events')>()),
  shellRequest: vi.fn(async () => slotHolds),
}));

const { launchEmulator, restartEmulator, startEmulatorWatch, stopEmulator } = await import('./emulator-control');
const { emulatorExitReport } = await import('./emulator-exit-model');
const { getBuildState, updateBuildState } = await import('./build-state');
const { clearOutput, outputEntries } = await import('../shell/output-log');

const run = { request: { artifactPath: '/p/build/main.prg', target: 'c64' }, label: 'Commodore 64' };
const exited = (payload: object) => window.__glimbyShellEvent!('emulator-exited', payload);
const log = () => outputEntries().map((entry) => `${entry.kind}: ${entry.text}`);

beforeEach(() => {
  sent.length = 0;
  runFails = false;
  clearOutput();
  updateBuildState({ phase: 'idle', statusNote: null, lastRun: null, emulatorRunning: false });
});

describe('the exit report', () => {
  it.each([
    [{ name: 'x64sc', code: 0, output: 'bye' }, false, 'x64sc has closed.', null],
    [{ name: 'fceux', code: 139, output: 'a\nb' }, true, 'fceux stopped unexpectedly (exit code 139).\nIt reported:\na\nb', 'fceux stopped unexpectedly'],
    [{ name: 'stella', code: 1, output: '  ' }, true, 'stella stopped unexpectedly (exit code 1).', 'stella stopped unexpectedly'],
    [{}, false, 'The emulator has closed.', null],
  ])('%j', (payload, crashed, text, status) => {
    expect(emulatorExitReport(payload)).toEqual({ crashed, text, status });
  });
});

describe('the running emulator', () => {
  it('learns of a crash, then a clean exit, and ignores an exit it did not start', () => {
    const stop = startEmulatorWatch();
    exited({ name: 'x64sc', code: 1, output: '' });
    expect(log()).toEqual([]);

    updateBuildState({ phase: 'running', emulatorRunning: true });
    exited({ name: 'x64sc', code: 1, output: 'ROM missing' });
    expect(getBuildState()).toMatchObject({ phase: 'error', emulatorRunning: false, statusNote: 'x64sc stopped unexpectedly' });
    expect(log()).toEqual(['error: x64sc stopped unexpectedly (exit code 1).\nIt reported:\nROM missing']);

    // During a build the phase stays the build's.
    updateBuildState({ phase: 'building', emulatorRunning: true });
    exited({ name: 'x64sc', code: 0, output: '' });
    expect(getBuildState()).toMatchObject({ phase: 'building', emulatorRunning: false });
    stop();
  });

  it('stops only a running emulator, and restarts the last run without a build', async () => {
    await stopEmulator();
    expect(sent).toEqual([]);
    await restartEmulator();
    expect(sent).toEqual([]);

    expect(await launchEmulator(run)).toBe(true);
    expect(getBuildState()).toMatchObject({ phase: 'running', emulatorRunning: true, lastRun: run });
    await stopEmulator();
    expect(sent).toEqual(['run_artifact', 'stop_emulator']);
    expect(getBuildState()).toMatchObject({ phase: 'idle', emulatorRunning: false });
    expect(log().at(-1)).toBe('info: Stopped the emulator.');

    await restartEmulator();
    expect(sent).toEqual(['run_artifact', 'stop_emulator', 'run_artifact']);
    expect(log().at(-1)).toBe('success: Launched /p/build/main.prg for Commodore 64.');
  });
});

describe('a failed run', () => {
  it.each([
    ['before anything started: the previous emulator still runs', true, true],
    ['after the start: the previous emulator was ended', false, false],
  ])('%s', async (_case, holds, running) => {
    updateBuildState({ phase: 'running', emulatorRunning: true });
    runFails = true;
    slotHolds = holds;
    expect(await launchEmulator(run)).toBe(false);
    expect(getBuildState()).toMatchObject({ phase: 'error', emulatorRunning: running });
  });
});
