// The background check's timing and its stale-answer rule, against a core whose answers the
// test releases in any order.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const checks: { content: string; answer: (value: object) => void; fail: (error: string) => void }[] = [];
vi.mock('../../bridge/bridge', () => ({
  shellMode: 'desktop',
  errorText: String,
  invoke: vi.fn((name: string, args: { request: { content: string } }) => {
    if (name !== 'check_source') return Promise.reject(`unexpected command ${name}`);
    return new Promise((answer, fail) => checks.push({ content: args.request.content, answer, fail }));
  }),
}));
vi.mock('./compiler-markers', () => ({ showCompilerMarkers: vi.fn(), clearCompilerMarkers: vi.fn() }));
// The check's lazy import of the marker module can escape the mock above and load the real
// editor, which may still be loading when the file's environment is torn down; without the
// editor underneath, that module is small.
vi.mock('../language/editor-markers', () => ({ setMarkers: vi.fn(), clearOwner: vi.fn() }));

const { CHECK_PAUSE_MS, runLiveCheck, startLiveCheck } = await import('./live-check');
const { installBuildProject } = await import('./build-project');
const { getProblems } = await import('./problems-store');
const store = await import('../documents/document-store');
const { fileDocument } = await import('../documents/document-model');
const { getPreferences, setToolSettings } = await import('../settings/preferences');

const MAIN = '/p/src/main.cbs';
const failure = (line: number) => ({ success: false, stdout: '', stderr: `main.cbs:${line}:1: error: line ${line}`, temporarySourcePath: '/p/src/.glimbystudio-check-1/main.cbs' });

function type(content: string) {
  store.updateDocumentState(() => ({ documents: [{ ...fileDocument(MAIN, 'PROC MAIN\nENDPROC\n', '/p/p.glimby'), content }], activeId: `file:${MAIN}` }));
  runLiveCheck();
}

// The open project's path and its listeners, moved by a test as a project switch would.
let projectPath = '/p/p.glimby';
const projectListeners = new Set<() => void>();

beforeEach(() => {
  vi.useFakeTimers();
  checks.length = 0;
  projectPath = '/p/p.glimby';
  projectListeners.clear();
  setToolSettings({ ...getPreferences().tools, compilerPath: '/opt/glimbybasic' });
  installBuildProject({
    projectPath: () => projectPath,
    main: () => 'src/main.cbs',
    nesMirroring: () => undefined,
    activeTarget: () => 'c64',
    projectTargets: () => ['c64'],
    files: () => ['src/main.cbs'],
    targetLabel: (id) => id,
    catalogue: () => [],
    targetStatus: () => 'supported',
    adapterLabel: () => '',
    isPreviewFamily: () => false,
    resolveEntryPoint: () => ({ path: MAIN, declared: true, needsRepair: false, relativePath: 'src/main.cbs' }),
    repairEntryPoint: async () => {},
    setActiveTarget: () => {},
    removeTarget: () => {},
    setRunTarget: () => {},
    subscribe: (listener) => {
      projectListeners.add(listener);
      return () => projectListeners.delete(listener);
    },
  });
});
// The check loads the editor's marker module lazily; let those imports finish while the mock
// is still in place, or one left running meets the torn-down environment and loads the editor.
afterEach(async () => {
  vi.useRealTimers();
  await vi.dynamicImportSettled();
});

describe('live check', () => {
  it('checks once per pause, with the unsaved text of the entry point', async () => {
    type('A');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS - 1);
    type('AB');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS - 1);
    expect(checks).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(checks.map((check) => check.content)).toEqual(['AB']);
    checks[0].answer(failure(2));
    await vi.waitFor(() => expect(getProblems()).toEqual([expect.objectContaining({ filePath: MAIN, lineNumber: 2, message: 'line 2' })]));
  });

  it('drops an answer that comes after a newer check started', async () => {
    type('first');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS);
    type('second');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS);
    expect(checks.map((check) => check.content)).toEqual(['first', 'second']);
    checks[1].answer(failure(5));
    await vi.waitFor(() => expect(getProblems().map((problem) => problem.lineNumber)).toEqual([5]));
    checks[0].answer(failure(9));
    await vi.advanceTimersByTimeAsync(0);
    expect(getProblems().map((problem) => problem.lineNumber)).toEqual([5]);
  });

  it('clears the compiler diagnostics when the check command fails, and checks nothing without a compiler', async () => {
    type('x');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS);
    checks[0].fail('Could not start the compiler.');
    await vi.waitFor(() => expect(getProblems()).toEqual([]));
    setToolSettings({ ...getPreferences().tools, compilerPath: '' });
    type('y');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS * 2);
    expect(checks).toHaveLength(1);
  });

  it("clears the old project's diagnostics at once when another project opens, and checks again", async () => {
    const stop = startLiveCheck();
    type('old');
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS);
    checks.at(-1)!.answer(failure(3));
    await vi.waitFor(() => expect(getProblems()).toHaveLength(1));
    const before = checks.length;
    projectPath = '/q/q.glimby';
    for (const listener of [...projectListeners]) listener();
    expect(getProblems()).toEqual([]);
    await vi.advanceTimersByTimeAsync(CHECK_PAUSE_MS);
    expect(checks.length).toBe(before + 1);
    stop();
  });
});
