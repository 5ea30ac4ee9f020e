// The workbench's own questions: one modal dialog at a time, answered by its view
// (AskDialog.tsx). Callers await a promise: askChoice for a row of buttons, askConfirm for a
// question with its own verb, askSaveChoice for Save / Don't Save / Cancel, askText for a line
// of text. Questions asked while one is showing wait their turn.
import { createStore } from './create-store';

export interface AskButton<Answer extends string> {
  answer: Answer;
  label: string;
  /** The button Enter presses and that has the focus first. */
  primary?: boolean;
}

export interface AskQuestion<Answer extends string = string> {
  title: string;
  text: string;
  buttons: readonly AskButton<Answer>[];
  /** What Escape answers. */
  cancel: Answer;
  /** A text field, for a question whose answer is a line of text. */
  field?: { label: string; value: string };
}

export interface ShownQuestion extends AskQuestion {
  id: number;
}

interface Waiting {
  question: ShownQuestion;
  resolve(answer: { answer: string; value: string }): void;
}

let nextId = 1;
const waiting: Waiting[] = [];

/** The question on screen, or null. */
export const askDialog = createStore<ShownQuestion | null>(null);
export const useAskDialog = askDialog.use;

function showNext(): void {
  askDialog.update(() => waiting[0]?.question ?? null);
}

function ask(question: AskQuestion): Promise<{ answer: string; value: string }> {
  return new Promise((resolve) => {
    waiting.push({ question: { ...question, id: nextId++ }, resolve });
    if (waiting.length === 1) showNext();
  });
}

/** The view's answer to the question on screen; `value` is the text field's content. */
export function answerAskDialog(id: number, answer: string, value = ''): void {
  if (waiting[0]?.question.id !== id) return;
  const [done] = waiting.splice(0, 1);
  showNext();
  done.resolve({ answer, value });
}

export async function askChoice<Answer extends string>(question: AskQuestion<Answer>): Promise<Answer> {
  return (await ask(question)).answer as Answer;
}

/** A question answered by its own verb ("Delete", "Reload") or Cancel; true for the verb. */
export async function askConfirm(text: string, verb: string, title = `${verb}?`): Promise<boolean> {
  const answer = await askChoice({
    title,
    text,
    cancel: 'cancel',
    buttons: [
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'go', label: verb, primary: true },
    ],
  });
  return answer === 'go';
}

export type SaveChoice = 'save' | 'discard' | 'cancel';

/** Save / Don't Save / Cancel, for a question before unsaved work would be lost. */
export function askSaveChoice(text: string, title = 'Save changes?'): Promise<SaveChoice> {
  return askChoice<SaveChoice>({
    title,
    text,
    cancel: 'cancel',
    buttons: [
      { answer: 'discard', label: "Don't Save" },
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'save', label: 'Save', primary: true },
    ],
  });
}

/** A line of text, or null when cancelled. */
export async function askText(title: string, value: string, verb = 'OK', label = 'Name'): Promise<string | null> {
  const { answer, value: typed } = await ask({
    title,
    text: '',
    cancel: 'cancel',
    field: { label, value },
    buttons: [
      { answer: 'cancel', label: 'Cancel' },
      { answer: 'go', label: verb, primary: true },
    ],
  });
  return answer === 'go' ? typed : null;
}
