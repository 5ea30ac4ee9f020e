// One round of the disk-change poll, with its effects passed in so a benchmark or test can
// drive the same code the workbench runs.
import type { Document } from './document-model';
import { applyPollAnswer, pollRequests, readFailureMessage, type ReadFailureTracker, type WriteState } from './disk-poll-model';

export interface PollDeps {
  read(path: string): Promise<string>;
  documents(): readonly Document[];
  // Stores the new list; called at most once per round and only when something changed.
  commit(documents: Document[]): void;
  reportFailure(message: string): void;
  writes: WriteState;
  failures: ReadFailureTracker;
}

export interface RoundTimings {
  // Main-thread work of the round: building the requests, then handling the answers.
  startMs: number;
  settleMs: number;
  documentsRead: number;
}

const now = (): number => (typeof performance !== 'undefined' ? performance.now() : Date.now());

export async function runPollRound(deps: PollDeps): Promise<RoundTimings> {
  const started = now();
  const requests = pollRequests(deps.documents(), deps.writes);
  const answers = requests.map((request) =>
    deps.read(request.path).then(
      (text) => ({ request, text, error: null as string | null }),
      (error: unknown) => ({ request, text: '', error: String(error) }),
    ),
  );
  const startMs = now() - started;
  const settled = await Promise.all(answers);

  const handling = now();
  let documents: Document[] | null = null;
  for (const answer of settled) {
    if (answer.error !== null) {
      const document = (documents ?? deps.documents()).find((d) => d.id === answer.request.id);
      if (document && deps.failures.failed(answer.request.id)) {
        deps.reportFailure(readFailureMessage(document.name, answer.error));
      }
      continue;
    }
    deps.failures.succeeded(answer.request.id);
    const next = applyPollAnswer(documents ?? deps.documents(), answer.request, answer.text, deps.writes);
    if (next) documents = next;
  }
  deps.failures.forget(new Set(deps.documents().map((d) => d.id)));
  if (documents) deps.commit(documents);
  return { startMs, settleMs: now() - handling, documentsRead: requests.length };
}
