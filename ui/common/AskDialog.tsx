// The view of the workbench's questions (ask-dialog.ts): themed, modal, with the focus kept
// inside it. Enter presses the focused button (the primary one when the focus is elsewhere),
// Escape answers the question's cancel.
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { answerAskDialog, useAskDialog, type ShownQuestion } from './ask-dialog';
import { keepTabInside } from './focus-trap';
import './ask-dialog.css';

function QuestionDialog({ question }: { question: ShownQuestion }) {
  const [value, setValue] = useState(question.field?.value ?? '');
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const textId = useId();
  const fieldId = useId();
  const primary = question.buttons.find((button) => button.primary) ?? question.buttons[question.buttons.length - 1];
  const answer = (choice: string) => answerAskDialog(question.id, choice, value);

  useEffect(() => {
    // The focus goes back where it was once the question is answered.
    const before = document.activeElement as HTMLElement | null;
    const first = dialog.current?.querySelector<HTMLElement>(question.field ? 'input' : '[data-primary="true"]');
    first?.focus();
    if (first instanceof HTMLInputElement) first.select();
    return () => before?.focus?.();
  }, [question.id, question.field]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    // Keys stop here: the workbench and the workshop behind the dialog never see them.
    event.stopPropagation();
    if (event.key === 'Escape') {
      event.preventDefault();
      answer(question.cancel);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const focused = document.activeElement;
      const chosen = focused instanceof HTMLButtonElement && dialog.current?.contains(focused) ? focused.dataset.answer : undefined;
      answer(chosen ?? primary.answer);
    } else {
      keepTabInside(event, dialog.current);
    }
  };

  return (
    <div className="ask-backdrop" onMouseDown={(event) => event.target === event.currentTarget && event.preventDefault()}>
      <div
        ref={dialog}
        className="ask-dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={question.text ? textId : undefined}
        data-testid="ask-dialog"
        onKeyDown={onKeyDown}
        onKeyUp={(event) => event.stopPropagation()}
      >
        <h2 id={titleId}>{question.title}</h2>
        {question.text && (
          <p id={textId} className="ask-dialog-text">
            {question.text}
          </p>
        )}
        {question.field && (
          <label className="ask-dialog-field" htmlFor={fieldId}>
            <span>{question.field.label}</span>
            <input id={fieldId} className="text-input" value={value} spellCheck={false} onChange={(event) => setValue(event.target.value)} />
          </label>
        )}
        <div className="ask-dialog-buttons">
          {question.buttons.map((button) => (
            <button
              key={button.answer}
              type="button"
              className={`button${button === primary ? ' primary' : ''}`}
              data-answer={button.answer}
              data-primary={button === primary}
              onClick={() => answer(button.answer)}
            >
              {button.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}

export function AskDialog() {
  const question = useAskDialog();
  return question ? <QuestionDialog key={question.id} question={question} /> : null;
}
